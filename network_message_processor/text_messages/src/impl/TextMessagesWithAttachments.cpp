/*
 * Gathers messages and their attachments into what one answer can carry, and tells whether a user
 * belongs to a room. collect walks the set from one end and offers each message to tryAdd, which
 * checks the count, then the bytes, and stores only after both; the first refusal ends the walk.
 */
#include "network_message_processor/text_messages/src/impl/TextMessagesWithAttachments.h"

#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/UserToRoomRelation.h"

namespace network_message_processor_impl {

bool TextMessagesWithAttachments::tryAdd(
    const TextMessage& textMessage, const AttachmentSet& attachments)
{
    if (m_textMessages.size() >= AnswerSizeLimits::MaxTextMessages) {
        return false;
    }
    qint64 size = EncodedSize::of(textMessage);
    for (const Attachment& attachment : attachments.attachments()) {
        size += EncodedSize::of(attachment);
    }
    // Message and attachments are paid for as one sum, so a message is never stored without its
    // attachments.
    if (!m_budget.trySpend(size)) {
        return false;
    }
    m_textMessages.insert(textMessage);
    m_attachments.insert(attachments);
    return true;
}

TextMessagesWithAttachments TextMessagesWithAttachments::collect(
    const TextMessageSet& textMessages, bool keepHighestIds, AttachmentEngine* attachmentEngine)
{
    TextMessagesWithAttachments result;
    const QList<TextMessage>& list = textMessages.list();
    const qsizetype count = list.size();
    for (qsizetype i = 0; i < count; ++i) {
        // With three messages the indexes run 2, 1, 0 for keepHighestIds and 0, 1, 2 otherwise.
        const TextMessage& textMessage = list.at(keepHighestIds ? count - 1 - i : i);
        if (!result.tryAdd(textMessage,
                attachmentEngine->attachmentsByTextMessageId(textMessage.textMessageId()))) {
            // Stops instead of skipping, even if a smaller message farther out would still fit.
            break;
        }
    }
    return result;
}

bool isRoomMember(Engine* engine, qint64 userId, qint64 roomId)
{
    return !engine->userToRoomRelationEngine()
                ->findUserToRoomRelationByUserIdAndRoomId(userId, roomId)
                .isNull();
}

} // namespace network_message_processor_impl
