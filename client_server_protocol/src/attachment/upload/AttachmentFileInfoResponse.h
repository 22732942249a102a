/*
 * Declares the response that reports, for one attachment id, whether the file exists on the server
 * and how large its uploaded part is. toArgs and fromArgs convert it to and from an argument list;
 * there are getters but no setters.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class AttachmentFileInfoResponse : public Response
{
public:
    AttachmentFileInfoResponse();
    AttachmentFileInfoResponse(
        int requestId, qint64 attachmentId, bool isFileExistOnServer, qint64 uploadedPartSize);
    ~AttachmentFileInfoResponse() override;

    qint64 attachmentId() const { return m_attachmentId; }
    bool isFileExistOnServer() const { return m_isFileExistOnServer; }
    qint64 uploadedPartSize() const { return m_uploadedPartSize; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentFileInfoResponse fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    bool m_isFileExistOnServer;
    qint64 m_uploadedPartSize;
};

} // namespace client_server_protocol
