#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

/// Which users have read one text message, and when (UTC milliseconds since the epoch).
class TextMessageReadTimestamps
{
public:
    TextMessageReadTimestamps() = default;

    /// Sets the user's read time; the last call wins, also with an earlier time.
    void insert(qint64 userId, qint64 readUtcMillis);
    void remove(qint64 userId);
    void clear();

    bool contains(qint64 userId) const;
    qint64 countRead() const;
    /// Ascending.
    QList<qint64> userIds() const;

    bool operator==(const TextMessageReadTimestamps& other) const;
    bool operator!=(const TextMessageReadTimestamps& other) const { return !(*this == other); }

    /// Header-less pairs of little-endian user id and read time, 16 bytes each, ascending by user.
    QByteArray toByteArray() const;
    /// Never fails: trailing bytes that make no whole pair are ignored.
    static TextMessageReadTimestamps fromByteArray(const QByteArray& bytes);

    QString toString() const;

private:
    QMap<qint64, qint64> m_userIdToReadUtcMillis;
};
