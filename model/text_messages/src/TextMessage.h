#pragma once

#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"

#include <QString>
#include <QtGlobal>

/// One chat message of a room, in the room's main thread or as a comment in the discussion of
/// another message.
class TextMessage
{
public:
    /// The null message.
    TextMessage() = default;
    TextMessage(qint64 textMessageId, qint64 userId, qint64 roomId, qint64 parentTextMessageId,
        const TextMessageType& textMessageType, const TextMarkupType& textMarkupType,
        const QString& text, const TextMessageProperties& properties, qint64 createdUtcMillis,
        qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 textMessageId() const { return m_textMessageId; }
    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }
    qint64 parentTextMessageId() const { return m_parentTextMessageId; }
    const TextMessageType& textMessageType() const { return m_textMessageType; }
    const TextMarkupType& textMarkupType() const { return m_textMarkupType; }
    const QString& text() const { return m_text; }
    const TextMessageProperties& properties() const { return m_properties; }
    /// For changing the properties in place.
    TextMessageProperties& properties() { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    void setTextMessageType(const TextMessageType& textMessageType)
    {
        m_textMessageType = textMessageType;
    }
    void setTextMarkupType(const TextMarkupType& textMarkupType)
    {
        m_textMarkupType = textMarkupType;
    }
    void setText(const QString& text) { m_text = text; }
    void setLastModifiedUtcMillis(qint64 utcMillis) { m_lastModifiedUtcMillis = utcMillis; }

    /// Stamps the message as modified now and leaves it read by the given user alone.
    void makeUnread(qint64 userId);

    static bool isParentTextMessageIdDefined(qint64 parentTextMessageId)
    {
        return parentTextMessageId > 0;
    }
    bool isComment() const { return isParentTextMessageIdDefined(m_parentTextMessageId); }

    bool operator==(const TextMessage& other) const;
    bool operator!=(const TextMessage& other) const { return !(*this == other); }

    /// Same id, room, author and parent; the other fields are not compared.
    static bool isEqualByDatabaseKeysAndParent(const TextMessage& a, const TextMessage& b);

    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_textMessageId = 0;
    qint64 m_userId = 0;
    qint64 m_roomId = 0;
    qint64 m_parentTextMessageId = 0;
    TextMessageType m_textMessageType = TextMessageType::Regular;
    TextMarkupType m_textMarkupType = TextMarkupType::TextPlain;
    QString m_text;
    TextMessageProperties m_properties;
    qint64 m_createdUtcMillis = 0;
    qint64 m_lastModifiedUtcMillis = 0;
};
