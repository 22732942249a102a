/*
 * Keeps messages in a list sorted by id and answers look-ups on it. The order is set up in the
 * list constructor and kept by insert, and the search by id builds on it. Code that writes to
 * m_textMessages directly has to keep the ids ascending and unique.
 */
#include "model/text_messages/src/TextMessageSet.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <QStringList>

TextMessageSet::TextMessageSet(const QList<TextMessage>& textMessages)
    : m_textMessages(textMessages)
{
    // Works on the member's own list, so the caller's list keeps its order and its duplicates.
    EntitySetAlgorithms::sortByPrimaryKeyAndRemoveDuplicates(&m_textMessages);
}

TextMessageSet::TextMessageSet(const TextMessage& textMessage)
    : m_textMessages { textMessage }
{ }

void TextMessageSet::insert(const TextMessage& textMessage)
{
    EntitySetAlgorithms::sortedInsert(&m_textMessages, textMessage);
}

TextMessage TextMessageSet::findByTextMessageId(qint64 textMessageId) const
{
    const qsizetype index = EntitySetAlgorithms::indexOfPrimaryKey(m_textMessages, textMessageId);
    if (index < 0) {
        return TextMessage();
    }
    return m_textMessages.at(index);
}

// Asks the found message whether it is null, so a null message held by the set counts as absent.
bool TextMessageSet::containsByTextMessageId(qint64 textMessageId) const
{
    return !findByTextMessageId(textMessageId).isNull();
}

bool TextMessageSet::containsTextMessagesFromRoom(qint64 roomId) const
{
    // The list is ordered by message id, not by room, so this has to be a linear scan; it stops at
    // the first match.
    for (const TextMessage& textMessage : m_textMessages) {
        if (textMessage.roomId() == roomId) {
            return true;
        }
    }
    return false;
}

FlatSet<qint64> TextMessageSet::textMessageIds() const
{
    QList<qint64> ids;
    ids.reserve(m_textMessages.size());
    for (const TextMessage& textMessage : m_textMessages) {
        ids.append(textMessage.textMessageId());
    }
    return FlatSet<qint64>(ids);
}

TextMessageSet TextMessageSet::mid(qint64 position, qint64 length) const
{
    TextMessageSet result;
    // Assigned without sorting, because a contiguous part of a sorted list without duplicates is
    // itself sorted and without duplicates.
    result.m_textMessages = m_textMessages.mid(position, length);
    return result;
}

QString TextMessageSet::toString() const
{
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + ToStringHelper::joinBounded(m_textMessages, QLatin1String(", "),
            [](const TextMessage& textMessage) { return textMessage.toString(); })
        + QLatin1Char(']');
}
