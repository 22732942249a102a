/*
 * Declares the request that asks for an attachment to be put in a given state, and its reply.
 * Callers work with AttachmentState on both ends; the one-byte number exists only in the argument
 * list.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

class UpdateAttachmentStateResponse : public ErrorOnlyResponse<UpdateAttachmentStateResponse,
                                          NetworkMessageType::UpdateAttachmentStateResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static UpdateAttachmentStateResponse fromArgs(const ArgList& args)
    {
        // In builds where Qt leaves out the message log context, these macros give null, 0 and
        // null, so the location can be absent.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
