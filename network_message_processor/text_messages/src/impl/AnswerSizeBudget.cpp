/*
 * Fills an answer with messages and their attachments until either the message count or the
 * encoded byte budget is spent. Handlers clamp the client's count first, then let collect() or
 * their own loop feed tryAdd(), which keeps the running size; the first refusal ends the filling.
 */
#include "network_message_processor/text_messages/src/impl/AnswerSizeBudget.h"

#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/src/Attachment.h"
#include "model/src/TextMessage.h"
#include "model/src/UserToRoomRelation.h"

#include <algorithm>

namespace network_message_processor_impl {

using client_server_protocol::AttachmentSerializer;
using client_server_protocol::TextMessageSerializer;

namespace {

// Each message and attachment travels as one ByteArray element: a tag and a 32-bit length.
constexpr qint64 kElementOverhead = 5;

} // namespace

int AnswerSizeLimits::clampTextMessageCount(qint32 requested)
{
    // A request for 5000 gives 1000, and a negative one gives 0.
    return std::clamp<qint32>(requested, 0, MaxTextMessages);
}

bool TextMessagesWithAttachments::tryAdd(
    const TextMessage& textMessage, const AttachmentSet& attachments)
{
    if (m_textMessages.size() >= AnswerSizeLimits::MaxTextMessages) {
        return false;
    }
    // A message of 100 bytes with one attachment of 50 costs 5 + 100 + 5 + 50 = 160.
    qint64 size = kElementOverhead + TextMessageSerializer::toByteArray(textMessage).size();
    for (const Attachment& attachment : attachments.attachments()) {
        size += kElementOverhead + AttachmentSerializer::toByteArray(attachment).size();
    }
    // Checked before anything is stored, so a message never enters without its attachments;
    // reaching the limit exactly still fits.
    if (m_encodedSize + size > AnswerSizeLimits::MaxEncodedTextMessagesAndAttachments) {
        return false;
    }
    m_encodedSize += size;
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
        // Relies on list() being in ascending id order: with three messages and keepHighestIds, i
        // = 0 reads index 2.
        const TextMessage& textMessage = list.at(keepHighestIds ? count - 1 - i : i);
        if (!result.tryAdd(textMessage,
                attachmentEngine->attachmentsByTextMessageId(textMessage.textMessageId()))) {
            // Later messages are not tried even if a smaller one would fit.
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
