#pragma once

#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/EntitySetAlgorithms.h"
#include "serialization/src/FlatSet.h"

#include <QList>
#include <QString>
#include <QtGlobal>

template <> struct EntitySetAlgorithms::PrimaryKey<TextMessage>
{
    qint64 operator()(const TextMessage& textMessage) const { return textMessage.textMessageId(); }
};

/// Text messages in ascending order of id, at most one per id.
class TextMessageSet
{
public:
    using const_iterator = QList<TextMessage>::const_iterator;

    TextMessageSet() = default;
    /// Sorts by id; of several messages with one id exactly one survives, unchanged.
    TextMessageSet(const QList<TextMessage>& textMessages);
    /// Exactly that message, also when it is the null message.
    explicit TextMessageSet(const TextMessage& textMessage);

    /// Replaces the message of the same id whole, or inserts it at its place.
    void insert(const TextMessage& textMessage);

    /// A copy; the null message when no message has that id.
    TextMessage findByTextMessageId(qint64 textMessageId) const;
    bool containsByTextMessageId(qint64 textMessageId) const;
    bool containsTextMessagesFromRoom(qint64 roomId) const;
    FlatSet<qint64> textMessageIds() const;
    /// As QList::mid: a negative length runs to the end; the window is clipped to the set.
    TextMessageSet mid(qint64 position, qint64 length = -1) const;

    const QList<TextMessage>& list() const { return m_textMessages; }
    qint64 size() const { return m_textMessages.size(); }
    bool isEmpty() const { return m_textMessages.isEmpty(); }
    const TextMessage& at(qint64 index) const { return m_textMessages.at(index); }
    const TextMessage& operator[](qint64 index) const { return m_textMessages.at(index); }
    const_iterator begin() const { return m_textMessages.cbegin(); }
    const_iterator end() const { return m_textMessages.cend(); }

    bool operator==(const TextMessageSet& other) const
    {
        return m_textMessages == other.m_textMessages;
    }
    bool operator!=(const TextMessageSet& other) const { return !(*this == other); }

    QString toString() const;

private:
    QList<TextMessage> m_textMessages;
};
