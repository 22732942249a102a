/*
 * Deletes the attachment first and then decides what becomes of its text message: it is deleted as
 * well or marked changed. The message is found through the attachment's record, so that record has
 * to be read before it is deleted.
 */
#include "network_message_processor/attachments/src/impl/DeleteAttachmentRequestHandler.h"

#include "client_server_protocol/src/text_message/delete/DeleteTextMessageRequest.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/TextMessageEngine.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/TextMessage.h"
#include "network_message_processor/src/impl/PermissionChecker.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

DeleteAttachmentRequestHandler::DeleteAttachmentRequestHandler(
    const DeleteAttachmentRequest& request)
    : m_request(request)
{ }

Response* DeleteAttachmentRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    AttachmentEngine* const attachments = engine->attachmentEngine();
    TextMessageEngine* const textMessages = engine->textMessageEngine();
    const Attachment attachment
        = attachments->findAttachmentByAttachmentId(m_request.attachmentId());
    if (attachment.isNull()) {
        return new DeleteAttachmentResponse(m_request.requestId(),
            ResponseError(
                EngineError::msgAttachmentNotFoundByAttachmentId(m_request.attachmentId())));
    }
    // Missing, the message is the null one (id 0), on which the engine's calls change nothing.
    TextMessage textMessage
        = textMessages->findTextMessageByTextMessageId(attachment.textMessageId());
    attachments->deleteAttachmentByAttachmentId(attachment.attachmentId());
    // This delete request is built only to ask the permission rules about the message; it is not
    // handled as a request, so its request id of 0 plays no part.
    const bool mayDeleteTextMessage
        = PermissionChecker(userId(), engine)
              .checkPermission(DeleteTextMessageRequest(0, textMessage.textMessageId()))
              .isGranted();
    // Evaluated after the deletion above, so the attachment just removed no longer counts. With
    // two attachments, the first deletion still finds one and keeps the message; the second finds
    // none, and a message without text may then go.
    const bool isLeftEmpty = attachments->attachmentsByTextMessageId(textMessage.textMessageId())
                                 .attachments()
                                 .isEmpty()
        && textMessage.text().isEmpty();
    // An emptied message that the requester may not delete takes the other branch: it stays and is
    // marked changed.
    if (isLeftEmpty && mayDeleteTextMessage) {
        textMessages->deleteTextMessageByTextMessageId(textMessage.textMessageId());
    } else {
        textMessage.makeUnread(userId());
        textMessages->updateTextMessage(textMessage);
    }
    return new DeleteAttachmentResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
