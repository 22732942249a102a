#pragma once

#include "model/text_messages/src/TextMessageUserReactionList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

class QDebug;

/// All emoticon reactions of one text message, in groups of the same emoticon text. After
/// adjust() there is no empty group and the groups run from the largest to the smallest.
class TextMessageUserReactions
{
public:
    TextMessageUserReactions() = default;

    bool isEmpty() const { return m_reactionGroups.isEmpty(); }
    qint64 reactionGroupCount() const { return m_reactionGroups.size(); }

    /// The shared empty group for an index out of range.
    const TextMessageUserReactionList& reactionGroupAt(qint64 index) const;
    /// A null string for an index out of range or an empty group.
    const QString& emoticonUnicodeTextOfGroupAt(qint64 index) const;
    /// The first group whose text equals the given one; the shared empty group for an empty text
    /// or when no group matches.
    const TextMessageUserReactionList& reactionGroupBy(const QString& emoticonUnicodeText) const;
    const TextMessageUserReaction& reactionBy(qint64 userId) const;

    /// Into the first group of the same text, or into a new group appended at the end; does not
    /// re-sort.
    void insertReaction(const TextMessageUserReaction& reaction);
    /// Removes the user's reaction from the first group holding one, then adjusts.
    bool removeUserReaction(qint64 userId);
    /// Leaves an emptied group in place.
    TextMessageUserReaction takeReactionBy(qint64 userId);
    /// Sets, replaces or (for the same text again, or an empty text) removes the user's reaction.
    void toggleUserReaction(qint64 userId, const QString& emoticonUnicodeText);
    void adjust();
    void clearReactions() { m_reactionGroups.clear(); }

    /// The empty byte array when there are no groups.
    QByteArray toByteArray() const;
    /// All or nothing: on a read error logs the reader's error text and gives an empty value.
    static TextMessageUserReactions fromByteArray(const QByteArray& bytes);

    bool operator==(const TextMessageUserReactions& other) const;
    bool operator!=(const TextMessageUserReactions& other) const { return !(*this == other); }

    QString toString() const;

private:
    QList<TextMessageUserReactionList> m_reactionGroups;
};

QDebug& operator<<(QDebug& debug, const TextMessageUserReactions& reactions);
