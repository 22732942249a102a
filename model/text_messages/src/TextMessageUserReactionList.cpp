/*
 * Keeps the reactions in a list ordered by timestamp, oldest first, and holds no null reactions.
 * The constructor filters and sorts what it gets, while insertReaction keeps both rules for single
 * additions. Look-ups by user scan the list and then go through the index-based access, which
 * answers a bad index with the shared null reaction instead of failing. Returned references point
 * into the list or to that shared object, so one into the list must not be kept across a change.
 */
#include "model/text_messages/src/TextMessageUserReactionList.h"

#include <QDebug>
#include <QDebugStateSaver>
#include <QStringList>

#include <algorithm>

TextMessageUserReactionList::TextMessageUserReactionList(
    const QList<TextMessageUserReaction>& reactions)
    : m_reactions(reactions)
{
    m_reactions.removeIf([](const TextMessageUserReaction& reaction) { return reaction.isNull(); });
    // The sort is stable, so reactions with equal timestamps keep the order in which they were
    // passed in.
    std::stable_sort(m_reactions.begin(), m_reactions.end(),
        [](const TextMessageUserReaction& a, const TextMessageUserReaction& b) {
            return a.reactionTimestampUtc() < b.reactionTimestampUtc();
        });
}

const TextMessageUserReactionList& TextMessageUserReactionList::sharedEmpty()
{
    // Never destroyed: references to it may be held by values that outlive static destruction.
    static const auto* const emptyList = new TextMessageUserReactionList();
    return *emptyList;
}

const TextMessageUserReaction& TextMessageUserReactionList::reactionAt(qint64 index) const
{
    if (index < 0 || index >= m_reactions.size()) {
        return TextMessageUserReaction::sharedNull();
    }
    return m_reactions.at(index);
}

// The scan is linear because the order is by time, not by user. The first match is the user's
// earliest reaction in the list.
qint64 TextMessageUserReactionList::reactionIndexBy(qint64 userId) const
{
    for (qint64 i = 0; i < m_reactions.size(); ++i) {
        if (m_reactions.at(i).userId() == userId) {
            return i;
        }
    }
    return -1;
}

const TextMessageUserReaction& TextMessageUserReactionList::reactionBy(qint64 userId) const
{
    // An unknown user gives index -1, which reactionAt turns into the shared null reaction.
    return reactionAt(reactionIndexBy(userId));
}

void TextMessageUserReactionList::insertReaction(const TextMessageUserReaction& reaction)
{
    if (reaction.isNull()) {
        return;
    }
    // Replaces the user's earlier reaction. This has to come before the search below, since a
    // removal shifts the elements and invalidates iterators.
    removeUserReaction(reaction.userId());
    const auto position
        = std::lower_bound(m_reactions.begin(), m_reactions.end(), reaction.reactionTimestampUtc(),
            [](const TextMessageUserReaction& existing, qint64 timestamp) {
                return existing.reactionTimestampUtc() < timestamp;
            });
    m_reactions.insert(position, reaction);
}

bool TextMessageUserReactionList::removeUserReaction(qint64 userId)
{
    const qint64 index = reactionIndexBy(userId);
    if (index == -1) {
        return false;
    }
    m_reactions.removeAt(index);
    return true;
}

// Returns by value because the element leaves the list; a bad index gives a copy of the null
// reaction and changes nothing.
TextMessageUserReaction TextMessageUserReactionList::takeReactionAt(qint64 index)
{
    if (index < 0 || index >= m_reactions.size()) {
        return TextMessageUserReaction::sharedNull();
    }
    return m_reactions.takeAt(index);
}

void TextMessageUserReactionList::removeReactionAt(qint64 index)
{
    if (index < 0 || index >= m_reactions.size()) {
        return;
    }
    m_reactions.removeAt(index);
}

bool TextMessageUserReactionList::operator==(const TextMessageUserReactionList& other) const
{
    // Compares element by element, so the order counts as well as the content.
    return m_reactions == other.m_reactions;
}

QString TextMessageUserReactionList::toString() const
{
    if (m_reactions.isEmpty()) {
        return QStringLiteral("TextMessageUserReactionList[empty]");
    }
    QStringList texts;
    texts.reserve(m_reactions.size());
    for (const TextMessageUserReaction& reaction : m_reactions) {
        texts.append(reaction.toString());
    }
    return QStringLiteral("TextMessageUserReactionList[") + texts.join(QLatin1Char(','))
        + QLatin1Char(']');
}

QDebug& operator<<(QDebug& debug, const TextMessageUserReactionList& reactions)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << reactions.toString();
    return debug;
}
