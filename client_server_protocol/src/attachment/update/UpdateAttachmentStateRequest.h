#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/AttachmentState.h"

namespace client_server_protocol {

class UpdateAttachmentStateRequest : public Request
{
public:
    UpdateAttachmentStateRequest();
    UpdateAttachmentStateRequest(
        int requestId, qint64 attachmentId, const AttachmentState& attachmentState);
    ~UpdateAttachmentStateRequest() override;

    qint64 attachmentId() const { return m_attachmentId; }
    const AttachmentState& attachmentState() const { return m_attachmentState; }

    ArgList toArgs() const override;
    QString toString() const override;

    static UpdateAttachmentStateRequest fromArgs(const ArgList& args);

private:
    qint64 m_attachmentId;
    AttachmentState m_attachmentState;
};

class UpdateAttachmentStateResponse : public Response
{
public:
    UpdateAttachmentStateResponse();
    UpdateAttachmentStateResponse(int requestId, const ResponseError& error);
    ~UpdateAttachmentStateResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static UpdateAttachmentStateResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
