/*
 * Looks up the record, trims the new name and writes it through updateAttachment, as the other
 * handlers that alter a record do. Both refusals return before that call, so they leave the record
 * untouched.
 */
#include "network_message_processor/attachments/src/impl/RenameAttachmentRequestHandler.h"

#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "network_message_processor/attachments/src/impl/AttachmentChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

RenameAttachmentRequestHandler::RenameAttachmentRequestHandler(
    const RenameAttachmentRequest& request)
    : m_request(request)
{ }

Response* RenameAttachmentRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    const Attachment stored
        = engine->attachmentEngine()->findAttachmentByAttachmentId(m_request.attachmentId());
    if (stored.isNull()) {
        return new RenameAttachmentResponse(m_request.requestId(),
            ResponseError(
                EngineError::msgAttachmentNotFoundByAttachmentId(m_request.attachmentId())));
    }
    // Trimmed before the test for emptiness, so a name of nothing but blanks is refused. White
    // space inside the name stays.
    const QString fileName = m_request.attachmentFileName().trimmed();
    if (fileName.isEmpty()) {
        return new RenameAttachmentResponse(m_request.requestId(),
            ResponseError(QStringLiteral("Attachment filename cannot be empty")));
    }
    // Only the file name is set here; the stored record is passed along as the base of the update.
    AttachmentChange change;
    change.fileName = fileName;
    updateAttachment(engine, stored, change);
    return new RenameAttachmentResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
