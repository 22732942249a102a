/*
 * Keeps one read time per user in a sorted map and converts it to and from a flat run of 64-bit
 * numbers. Writing and reading both go pair by pair, user id first, so the two loops must keep the
 * same order. The format has no count: the reader stops when the bytes run out.
 */
#include "model/text_messages/src/TextMessageReadTimestamps.h"

#include "serialization/src/ByteArrayReader.h"
#include "serialization/src/ByteArrayWriter.h"

void TextMessageReadTimestamps::insert(qint64 userId, qint64 readUtcMillis)
{
    m_userIdToReadUtcMillis.insert(userId, readUtcMillis);
}

void TextMessageReadTimestamps::remove(qint64 userId) { m_userIdToReadUtcMillis.remove(userId); }

void TextMessageReadTimestamps::clear() { m_userIdToReadUtcMillis.clear(); }

bool TextMessageReadTimestamps::contains(qint64 userId) const
{
    return m_userIdToReadUtcMillis.contains(userId);
}

// The map has one entry per user, so its size is the number of readers, not of read events.
qint64 TextMessageReadTimestamps::countRead() const { return m_userIdToReadUtcMillis.size(); }

QList<qint64> TextMessageReadTimestamps::userIds() const { return m_userIdToReadUtcMillis.keys(); }

bool TextMessageReadTimestamps::operator==(const TextMessageReadTimestamps& other) const
{
    return m_userIdToReadUtcMillis == other.m_userIdToReadUtcMillis;
}

QByteArray TextMessageReadTimestamps::toByteArray() const
{
    ByteArrayWriter writer;
    // QMap iterates in ascending key order, so equal maps give equal bytes whatever the order of
    // insertion. Two readers take 32 bytes.
    for (auto it = m_userIdToReadUtcMillis.cbegin(); it != m_userIdToReadUtcMillis.cend(); ++it) {
        writer.writeInt64(it.key());
        writer.writeInt64(it.value());
    }
    return writer.data();
}

TextMessageReadTimestamps TextMessageReadTimestamps::fromByteArray(const QByteArray& bytes)
{
    TextMessageReadTimestamps result;
    ByteArrayReader reader(&bytes);
    qint64 userId = 0;
    qint64 readUtcMillis = 0;
    // A pair is inserted only when both reads succeed: 40 bytes give two pairs, and the last 8
    // bytes are dropped. If a user id occurs twice, the later pair wins.
    while (reader.readInt64(&userId) && reader.readInt64(&readUtcMillis)) {
        result.insert(userId, readUtcMillis);
    }
    return result;
}

QString TextMessageReadTimestamps::toString() const
{
    QString text = QStringLiteral("TextMessageReadTimestamps[");
    bool first = true;
    for (auto it = m_userIdToReadUtcMillis.cbegin(); it != m_userIdToReadUtcMillis.cend(); ++it) {
        if (!first) {
            text += QStringLiteral(", ");
        }
        first = false;
        // Gives, for example, TextMessageReadTimestamps[3:1000, 7:2000].
        text += QString::number(it.key()) + QLatin1Char(':') + QString::number(it.value());
    }
    text += QLatin1Char(']');
    return text;
}
