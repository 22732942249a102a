/*
 * Finds the text message, creates the attachment record on it and then marks the message as
 * changed. Each step needs the result of the one before, and the first null result ends the
 * request with a log entry and a null attachment. The file's bytes are not part of this request,
 * only its name and size.
 */
#include "network_message_processor/attachments/src/impl/CreateAttachmentRequestHandler.h"

#include "client_server_protocol/src/attachment/create/CreateAttachmentResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMessage.h"
#include "server/src/OrlimoServer.h"

#include <QDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

CreateAttachmentRequestHandler::CreateAttachmentRequestHandler(
    const CreateAttachmentRequest& request)
    : m_request(request)
{ }

Response* CreateAttachmentRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    TextMessageEngine* const textMessages = engine->textMessageEngine();
    // The room id only serves to find the latest message; the attachment takes its room from
    // the message.
    TextMessage textMessage = m_request.textMessageId() == -1
        ? textMessages->lastTextMessageByUserIdAndRoomId(userId(), m_request.roomId())
        : textMessages->findTextMessageByTextMessageId(m_request.textMessageId());
    if (textMessage.isNull()) {
        qCritical() << "Attempt to create attachments for non-existent TextMessage.";
        return new CreateAttachmentResponse(m_request.requestId(), Attachment());
    }
    const Attachment attachment = engine->attachmentEngine()->createAttachment(
        textMessage.textMessageId(), m_request.fileName(), m_request.fileSize());
    if (attachment.isNull()) {
        qCritical() << "Cannot create Attachment.";
        return new CreateAttachmentResponse(m_request.requestId(), Attachment());
    }
    // Done only once the attachment exists, so a failed creation leaves the message as it was. The
    // requester's id is passed because the change is news to the other members and not to him.
    // makeUnread alters the local copy; updateTextMessage hands that copy to the engine.
    textMessage.makeUnread(userId());
    textMessages->updateTextMessage(textMessage);
    return new CreateAttachmentResponse(m_request.requestId(), attachment);
}

} // namespace network_message_processor_impl
