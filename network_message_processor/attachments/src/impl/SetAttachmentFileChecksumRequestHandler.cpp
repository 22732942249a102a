/*
 * Checks that the attachment exists and has no checksum yet, then stores the client's checksum and
 * switches the state to uploading. Both refusals come before the update and leave the record as it
 * was.
 */
#include "network_message_processor/attachments/src/impl/SetAttachmentFileChecksumRequestHandler.h"

#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "network_message_processor/attachments/src/impl/AttachmentChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetAttachmentFileChecksumRequestHandler::SetAttachmentFileChecksumRequestHandler(
    const SetAttachmentFileChecksumRequest& request)
    : m_request(request)
{ }

Response* SetAttachmentFileChecksumRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    const Attachment stored
        = engine->attachmentEngine()->findAttachmentByAttachmentId(m_request.attachmentId());
    if (stored.isNull()) {
        return new SetAttachmentFileChecksumResponse(
            m_request.requestId(), ResponseError(attachmentNotFoundText()));
    }
    // An empty stored checksum counts as not set, so this refusal needs an earlier request that
    // stored a non-empty one.
    if (!stored.fileChecksum().isEmpty()) {
        return new SetAttachmentFileChecksumResponse(m_request.requestId(),
            ResponseError(QStringLiteral("Attachment already has checksum")));
    }
    // Checksum and state travel in one change and one update, so the record is not written with
    // the checksum while still closed for chunks.
    AttachmentChange change;
    change.fileChecksum = m_request.attachmentFileChecksum();
    change.state = AttachmentState::UploadFromClientToServerInProgress;
    updateAttachment(engine, stored, change);
    return new SetAttachmentFileChecksumResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
