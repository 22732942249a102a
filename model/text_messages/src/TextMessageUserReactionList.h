#pragma once

#include "model/text_messages/src/TextMessageUserReaction.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class QDebug;

/// The reactions of one message that carry the same emoticon text, oldest first, without null
/// reactions. The group's text is the text of its first reaction.
class TextMessageUserReactionList
{
public:
    TextMessageUserReactionList() = default;
    /// Drops null reactions and sorts the rest stably by timestamp; duplicate users stay.
    explicit TextMessageUserReactionList(const QList<TextMessageUserReaction>& reactions);

    /// The one empty group that look-ups return when they find nothing; lives until the process
    /// ends.
    static const TextMessageUserReactionList& sharedEmpty();

    bool isEmpty() const { return m_reactions.isEmpty(); }
    qint64 reactionCount() const { return m_reactions.size(); }

    /// The shared null reaction for an index out of range.
    const TextMessageUserReaction& reactionAt(qint64 index) const;
    const TextMessageUserReaction& operator[](qint64 index) const { return reactionAt(index); }
    /// -1 when the user has no reaction here.
    qint64 reactionIndexBy(qint64 userId) const;
    bool containsUserReaction(qint64 userId) const { return reactionIndexBy(userId) != -1; }
    const TextMessageUserReaction& reactionBy(qint64 userId) const;

    /// Replaces the user's earlier reaction of this group; goes before reactions of the same
    /// timestamp. A null reaction is ignored.
    void insertReaction(const TextMessageUserReaction& reaction);
    bool removeUserReaction(qint64 userId);
    /// A copy of the null reaction, with nothing changed, for an index out of range.
    TextMessageUserReaction takeReactionAt(qint64 index);
    void removeReactionAt(qint64 index);
    void clearReactions() { m_reactions.clear(); }

    bool operator==(const TextMessageUserReactionList& other) const;
    bool operator!=(const TextMessageUserReactionList& other) const { return !(*this == other); }

    QString toString() const;

private:
    QList<TextMessageUserReaction> m_reactions;
};

QDebug& operator<<(QDebug& debug, const TextMessageUserReactionList& reactions);
