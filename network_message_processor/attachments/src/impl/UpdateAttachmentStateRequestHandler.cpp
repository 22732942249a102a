/*
 * Refuses an unknown attachment and one that has reached its final state, and otherwise writes the
 * state from the request as it stands. The state being left matters only for that one check.
 */
#include "network_message_processor/attachments/src/impl/UpdateAttachmentStateRequestHandler.h"

#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "network_message_processor/attachments/src/impl/AttachmentChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

UpdateAttachmentStateRequestHandler::UpdateAttachmentStateRequestHandler(
    const UpdateAttachmentStateRequest& request)
    : m_request(request)
{ }

Response* UpdateAttachmentStateRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    const Attachment stored
        = engine->attachmentEngine()->findAttachmentByAttachmentId(m_request.attachmentId());
    if (stored.isNull()) {
        return new UpdateAttachmentStateResponse(
            m_request.requestId(), ResponseError(attachmentNotFoundText()));
    }
    // Ready for download is the one state that cannot be left. A failed upload, for example, can
    // be set back to in progress, which lets the client go on sending chunks.
    if (stored.attachmentState() == AttachmentState::ReadyForDownloadFromServerToClient) {
        return new UpdateAttachmentStateResponse(m_request.requestId(),
            ResponseError(QStringLiteral("AttachmentState is in it's final state.")));
    }
    // Only the state is set in the change, so name and checksum are not given new values here.
    AttachmentChange change;
    change.state = m_request.attachmentState();
    updateAttachment(engine, stored, change);
    return new UpdateAttachmentStateResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
