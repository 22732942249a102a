/*
 * Declares the request that asks about the file of one attachment; the request id it inherits from
 * Request travels with the attachment id.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class AttachmentFileInfoRequest : public Request
{
public:
    AttachmentFileInfoRequest();
    AttachmentFileInfoRequest(int requestId, qint64 attachmentId);
    ~AttachmentFileInfoRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AttachmentFileInfoRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
};

} // namespace client_server_protocol
