#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

#include <QString>

namespace client_server_protocol {

class RenameAttachmentRequest : public Request
{
public:
    RenameAttachmentRequest();
    RenameAttachmentRequest(int requestId, qint64 attachmentId, const QString& attachmentFileName);
    ~RenameAttachmentRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }
    const QString& attachmentFileName() const { return m_attachmentFileName; }

    ArgList toArgs() const override;
    QString toString() const override;

    static RenameAttachmentRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    QString m_attachmentFileName;
};

class RenameAttachmentResponse : public Response
{
public:
    RenameAttachmentResponse();
    RenameAttachmentResponse(int requestId, const ResponseError& error);
    ~RenameAttachmentResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static RenameAttachmentResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
