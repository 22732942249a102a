#pragma once

#include "model/src/AttachmentSet.h"
#include "model/src/TextMessageSet.h"

#include <QtGlobal>

class AttachmentEngine;
class Engine;
class EntityIdToLastModifiedMap;

namespace network_message_processor_impl {

/// The bounds that keep every answer of this area inside one frame (8,388,608 data bytes),
/// whatever counts the client asked for.
struct AnswerSizeLimits
{
    /// Messages of one page, one set of newest messages or one bundle.
    static constexpr int MaxTextMessages = 1000;
    /// Encoded messages and attachments of one answer, the same budget the messages-by-id
    /// answer keeps; the rest of the frame is left for the answer's other fields.
    static constexpr qint64 MaxEncodedTextMessagesAndAttachments = 7549747;
    /// Pages of one page list (48 encoded bytes each).
    static constexpr qint64 MaxPages = 100000;
    /// Entries of one id-to-last-modified map (18 encoded bytes each).
    static constexpr qint64 MaxIdToLastModifiedEntries = 200000;

    /// A client's message count clamped to 0..MaxTextMessages.
    static int clampTextMessageCount(qint32 requested);
};

/// Messages with their attachments, collected under the byte budget of one answer.
class TextMessagesWithAttachments
{
public:
    /// Adds the message and its attachments when they fit the budget; false (and nothing added)
    /// when they do not, or when the answer already holds MaxTextMessages messages.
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
    qint64 m_encodedSize = 0;
};

/// Whether the user is a member of the room (the whole-table membership cache answers).
bool isRoomMember(Engine* engine, qint64 userId, qint64 roomId);

} // namespace network_message_processor_impl
