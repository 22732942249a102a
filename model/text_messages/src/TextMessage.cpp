/*
 * Builds, compares, prints and marks as unread a single chat message. The message owns its
 * properties, which include the read times per user, so marking it unread changes both the
 * message's own modification time and the state inside the properties. Two comparisons exist: full
 * equality over all fields, and a narrower one over the identifying ids.
 */
#include "model/text_messages/src/TextMessage.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <QDateTime>

// Any message built here is non-null, even with id 0; the arguments are stored unchecked.
TextMessage::TextMessage(qint64 textMessageId, qint64 userId, qint64 roomId,
    qint64 parentTextMessageId, const TextMessageType& textMessageType,
    const TextMarkupType& textMarkupType, const QString& text,
    const TextMessageProperties& properties, qint64 createdUtcMillis, qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_textMessageId(textMessageId)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_parentTextMessageId(parentTextMessageId)
    , m_textMessageType(textMessageType)
    , m_textMarkupType(textMarkupType)
    , m_text(text)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{ }

void TextMessage::makeUnread(qint64 userId)
{
    // Read once, so that the modification time and the user's read time are exactly equal; a
    // second clock reading could differ.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_lastModifiedUtcMillis = now;
    // Has to be a reference: changes to a copy would not reach the message's properties.
    TextMessageReadTimestamps& readTimestamps = m_properties.textMessageReadTimestamps();
    // Clearing comes first, since afterwards it would remove the new entry as well. With readers 4
    // and 9, a call for user 4 at time 1000 leaves only user 4, read at 1000.
    readTimestamps.clear();
    readTimestamps.insert(userId, now);
}

// Compares every field, including properties and both times, so messages with the same id differ
// after an edit. A new field must be added here too.
bool TextMessage::operator==(const TextMessage& other) const
{
    return m_isNull == other.m_isNull && m_textMessageId == other.m_textMessageId
        && m_userId == other.m_userId && m_roomId == other.m_roomId
        && m_parentTextMessageId == other.m_parentTextMessageId
        && m_textMessageType == other.m_textMessageType
        && m_textMarkupType == other.m_textMarkupType && m_text == other.m_text
        && m_properties == other.m_properties && m_createdUtcMillis == other.m_createdUtcMillis
        && m_lastModifiedUtcMillis == other.m_lastModifiedUtcMillis;
}

// The null flag is not looked at either, so a null message equals any message whose four ids are
// all 0.
bool TextMessage::isEqualByDatabaseKeysAndParent(const TextMessage& a, const TextMessage& b)
{
    return a.m_textMessageId == b.m_textMessageId && a.m_roomId == b.m_roomId
        && a.m_userId == b.m_userId && a.m_parentTextMessageId == b.m_parentTextMessageId;
}

// Prints the message text in full, so the output can be long and carries the user's content.
QString TextMessage::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
    helper.append(QStringLiteral("m_userId"), QString::number(m_userId));
    helper.append(QStringLiteral("m_roomId"), QString::number(m_roomId));
    // A value of 0 or below means the message is not a comment.
    helper.append(QStringLiteral("m_parentTextMessageId"), QString::number(m_parentTextMessageId));
    helper.append(QStringLiteral("m_textMessageType.name()"), m_textMessageType.name());
    helper.append(QStringLiteral("m_textMarkupType.name()"), m_textMarkupType.name());
    helper.append(QStringLiteral("m_text"), m_text);
    helper.append(QStringLiteral("m_properties.toString()"), m_properties.toString());
    helper.append(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    helper.append(
        QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return helper.toString();
}
