/*
 * Implements a single reaction value: its shared null object, its comparison and its log text.
 * Comparison and log text both ask isNull first, so the leftover fields of a null reaction neither
 * affect equality nor get printed. The stream operator only forwards to toString.
 */
#include "model/text_messages/src/TextMessageUserReaction.h"

#include <QDebug>
#include <QDebugStateSaver>
#include <QList>

TextMessageUserReaction::TextMessageUserReaction(
    const QString& emoticonUnicodeText, qint64 userId, qint64 reactionTimestampUtc)
    : m_emoticonUnicodeText(emoticonUnicodeText)
    , m_userId(userId)
    , m_reactionTimestampUtc(reactionTimestampUtc)
{ }

const TextMessageUserReaction& TextMessageUserReaction::sharedNull()
{
    // Never destroyed: references to it may be held by values that outlive static destruction.
    static const auto* const nullReaction = new TextMessageUserReaction();
    return *nullReaction;
}

bool TextMessageUserReaction::operator==(const TextMessageUserReaction& other) const
{
    const bool null = isNull();
    const bool otherNull = other.isNull();
    // With at least one side null, the result is true only if both are: null against null is
    // equal, null against a real reaction is not.
    if (null || otherNull) {
        return null == otherNull;
    }
    return m_emoticonUnicodeText == other.m_emoticonUnicodeText && m_userId == other.m_userId
        && m_reactionTimestampUtc == other.m_reactionTimestampUtc;
}

QString TextMessageUserReaction::toString() const
{
    QString text = QStringLiteral("TextMessageReaction[");
    if (isNull()) {
        text += QStringLiteral("Null]");
        return text;
    }
    text += QStringLiteral("emoticonUnicodeText=\"");
    // toUcs4 joins surrogate pairs, so a thumbs-up emoji, stored as two UTF-16 units, prints as
    // the single code point U0001f44d. An emoji made of several code points prints them one after
    // another.
    const QList<uint> codePoints = m_emoticonUnicodeText.toUcs4();
    for (const uint codePoint : codePoints) {
        text += QStringLiteral("U%1").arg(codePoint, 8, 16, QLatin1Char('0'));
    }
    text += QStringLiteral("\", userId=") + QString::number(m_userId)
        + QStringLiteral(", m_reactionTimestampUtc=") + QString::number(m_reactionTimestampUtc)
        + QLatin1Char(']');
    return text;
}

QDebug& operator<<(QDebug& debug, const TextMessageUserReaction& reaction)
{
    // Restores the stream's settings on return, so that noquote does not carry over to what the
    // caller prints next.
    QDebugStateSaver saver(debug);
    debug.noquote() << reaction.toString();
    return debug;
}
