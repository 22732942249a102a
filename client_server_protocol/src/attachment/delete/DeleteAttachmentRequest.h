#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class DeleteAttachmentRequest : public Request
{
public:
    DeleteAttachmentRequest();
    DeleteAttachmentRequest(int requestId, qint64 attachmentId);
    ~DeleteAttachmentRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static DeleteAttachmentRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
};

class DeleteAttachmentResponse : public Response
{
public:
    DeleteAttachmentResponse();
    DeleteAttachmentResponse(int requestId, const ResponseError& error);
    ~DeleteAttachmentResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static DeleteAttachmentResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
