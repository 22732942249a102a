#pragma once

#include <QString>
#include <QtGlobal>

class QDebug;

/// One user's emoticon reaction to a text message.
class TextMessageUserReaction
{
public:
    /// The null reaction: null text, user id -1, timestamp 0.
    TextMessageUserReaction() = default;
    TextMessageUserReaction(
        const QString& emoticonUnicodeText, qint64 userId, qint64 reactionTimestampUtc);

    /// The one null reaction that look-ups return when they find nothing; lives until the
    /// process ends.
    static const TextMessageUserReaction& sharedNull();

    const QString& emoticonUnicodeText() const { return m_emoticonUnicodeText; }
    qint64 userId() const { return m_userId; }
    qint64 reactionTimestampUtc() const { return m_reactionTimestampUtc; }

    /// A null text (not merely an empty one) or a negative user id.
    bool isNull() const { return m_emoticonUnicodeText.isNull() || m_userId < 0; }

    /// Two null reactions are equal whatever their fields hold.
    bool operator==(const TextMessageUserReaction& other) const;
    bool operator!=(const TextMessageUserReaction& other) const { return !(*this == other); }

    /// The emoticon prints as its code points, never as the emoji itself.
    QString toString() const;

private:
    QString m_emoticonUnicodeText;
    qint64 m_userId = -1;
    qint64 m_reactionTimestampUtc = 0;
};

QDebug& operator<<(QDebug& debug, const TextMessageUserReaction& reaction);
