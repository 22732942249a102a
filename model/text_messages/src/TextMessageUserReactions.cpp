#include "model/text_messages/src/TextMessageUserReactions.h"

#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDateTime>
#include <QDebug>
#include <QDebugStateSaver>
#include <QStringList>

#include <algorithm>

const TextMessageUserReactionList& TextMessageUserReactions::reactionGroupAt(qint64 index) const
{
    if (index < 0 || index >= m_reactionGroups.size()) {
        return TextMessageUserReactionList::sharedEmpty();
    }
    return m_reactionGroups.at(index);
}

const QString& TextMessageUserReactions::emoticonUnicodeTextOfGroupAt(qint64 index) const
{
    return reactionGroupAt(index).reactionAt(0).emoticonUnicodeText();
}

const TextMessageUserReactionList& TextMessageUserReactions::reactionGroupBy(
    const QString& emoticonUnicodeText) const
{
    if (emoticonUnicodeText.isEmpty()) {
        return TextMessageUserReactionList::sharedEmpty();
    }
    for (const TextMessageUserReactionList& group : m_reactionGroups) {
        if (group.reactionAt(0).emoticonUnicodeText() == emoticonUnicodeText) {
            return group;
        }
    }
    return TextMessageUserReactionList::sharedEmpty();
}

const TextMessageUserReaction& TextMessageUserReactions::reactionBy(qint64 userId) const
{
    for (const TextMessageUserReactionList& group : m_reactionGroups) {
        const TextMessageUserReaction& reaction = group.reactionBy(userId);
        if (!reaction.isNull()) {
            return reaction;
        }
    }
    return TextMessageUserReaction::sharedNull();
}

void TextMessageUserReactions::insertReaction(const TextMessageUserReaction& reaction)
{
    if (reaction.isNull()) {
        return;
    }
    for (TextMessageUserReactionList& group : m_reactionGroups) {
        if (group.reactionAt(0).emoticonUnicodeText() == reaction.emoticonUnicodeText()) {
            group.insertReaction(reaction);
            return;
        }
    }
    TextMessageUserReactionList group;
    group.insertReaction(reaction);
    m_reactionGroups.append(group);
}

bool TextMessageUserReactions::removeUserReaction(qint64 userId)
{
    for (TextMessageUserReactionList& group : m_reactionGroups) {
        if (group.removeUserReaction(userId)) {
            adjust();
            return true;
        }
    }
    return false;
}

TextMessageUserReaction TextMessageUserReactions::takeReactionBy(qint64 userId)
{
    for (TextMessageUserReactionList& group : m_reactionGroups) {
        const qint64 index = group.reactionIndexBy(userId);
        if (index != -1) {
            return group.takeReactionAt(index);
        }
    }
    return TextMessageUserReaction::sharedNull();
}

void TextMessageUserReactions::toggleUserReaction(qint64 userId, const QString& emoticonUnicodeText)
{
    if (userId < 0) {
        return;
    }
    if (emoticonUnicodeText.isEmpty()) {
        removeUserReaction(userId);
        return;
    }
    const TextMessageUserReaction taken = takeReactionBy(userId);
    if (taken.isNull() || taken.emoticonUnicodeText() != emoticonUnicodeText) {
        insertReaction(TextMessageUserReaction(
            emoticonUnicodeText, userId, QDateTime::currentMSecsSinceEpoch()));
    }
    adjust();
}

void TextMessageUserReactions::adjust()
{
    m_reactionGroups.removeIf(
        [](const TextMessageUserReactionList& group) { return group.isEmpty(); });
    std::stable_sort(m_reactionGroups.begin(), m_reactionGroups.end(),
        [](const TextMessageUserReactionList& a, const TextMessageUserReactionList& b) {
            return a.reactionCount() > b.reactionCount();
        });
}

QByteArray TextMessageUserReactions::toByteArray() const
{
    if (m_reactionGroups.isEmpty()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt32(qint32(m_reactionGroups.size()));
    for (const TextMessageUserReactionList& group : m_reactionGroups) {
        args.appendString(group.reactionAt(0).emoticonUnicodeText());
        args.appendInt32(qint32(group.reactionCount()));
        for (qint64 i = 0; i < group.reactionCount(); ++i) {
            const TextMessageUserReaction& reaction = group.reactionAt(i);
            args.appendInt64(reaction.userId());
            args.appendInt64(reaction.reactionTimestampUtc());
        }
    }
    return args.data();
}

TextMessageUserReactions TextMessageUserReactions::fromByteArray(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return TextMessageUserReactions();
    }
    ArgReader reader(bytes);
    TextMessageUserReactions result;
    // The counts come from outside: nothing is reserved from them, and every step consumes
    // elements or stops on the reader's error, so a huge count cannot make the loops run long.
    const qint32 groupCount = reader.nextInt32();
    for (qint32 groupIndex = 0; groupIndex < groupCount && !reader.hasError(); ++groupIndex) {
        const QString text = reader.nextString();
        const qint32 reactionCount = reader.nextInt32();
        if (reader.hasError()) {
            break;
        }
        QList<TextMessageUserReaction> reactions;
        for (qint32 i = 0; i < reactionCount; ++i) {
            const qint64 userId = reader.nextInt64();
            const qint64 timestamp = reader.nextInt64();
            if (reader.hasError()) {
                break;
            }
            reactions.append(TextMessageUserReaction(text, userId, timestamp));
        }
        if (reader.hasError()) {
            break;
        }
        result.m_reactionGroups.append(TextMessageUserReactionList(reactions));
    }
    if (reader.hasError()) {
        qCritical().noquote() << reader.errorText();
        return TextMessageUserReactions();
    }
    return result;
}

bool TextMessageUserReactions::operator==(const TextMessageUserReactions& other) const
{
    return m_reactionGroups == other.m_reactionGroups;
}

QString TextMessageUserReactions::toString() const
{
    if (m_reactionGroups.isEmpty()) {
        return QStringLiteral("TextMessageUserReactions[empty]");
    }
    QStringList texts;
    texts.reserve(m_reactionGroups.size());
    for (const TextMessageUserReactionList& group : m_reactionGroups) {
        texts.append(group.toString());
    }
    return QStringLiteral("TextMessageUserReactions[") + texts.join(QLatin1Char(','))
        + QLatin1Char(']');
}

QDebug& operator<<(QDebug& debug, const TextMessageUserReactions& reactions)
{
    QDebugStateSaver saver(debug);
    debug.noquote() << reactions.toString();
    return debug;
}
