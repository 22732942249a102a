#pragma once

#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"

#include <QtGlobal>

class AttachmentEngine;
class Engine;

namespace network_message_processor_impl {

/// Messages with their attachments, collected under the byte budget of one answer.
class TextMessagesWithAttachments
{
public:
    /// Adds the message and its attachments when they fit the budget; false (and nothing added)
    /// when they do not, or when the answer already holds AnswerSizeLimits::MaxTextMessages
    /// messages.
    bool tryAdd(const TextMessage& textMessage, const AttachmentSet& attachments);

    const TextMessageSet& textMessages() const { return m_textMessages; }
    const AttachmentSet& attachments() const { return m_attachments; }
    qint64 size() const { return m_textMessages.size(); }

    /// The messages of the set with their attachments, taken one by one from the end that the
    /// client asked for (the highest ids when keepHighestIds) until the budget is spent, so that
    /// the answer never leaves a gap next to the boundary the client pages from.
    static TextMessagesWithAttachments collect(const TextMessageSet& textMessages,
        bool keepHighestIds, AttachmentEngine* attachmentEngine);

private:
    TextMessageSet m_textMessages;
    AttachmentSet m_attachments;
    AnswerSizeBudget m_budget;
};

/// Whether the user is a member of the room (the whole-table membership cache answers).
bool isRoomMember(Engine* engine, qint64 userId, qint64 roomId);

} // namespace network_message_processor_impl
