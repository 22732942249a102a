#pragma once

#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtGlobal>

/// For one user, the unread text messages of each room. Immutable once built.
class UnreadTextMessagesSummary
{
public:
    /// The null summary.
    UnreadTextMessagesSummary() = default;
    UnreadTextMessagesSummary(
        qint64 userId, const QMap<qint64, FlatSet<qint64>>& roomIdToUnreadTextMessageIds);

    bool isNull() const { return m_isNull; }
    qint64 userId() const { return m_userId; }
    const QMap<qint64, FlatSet<qint64>>& roomIdToUnreadTextMessageIds() const
    {
        return m_roomIdToUnreadTextMessageIds;
    }

    int unreadTextMessagesTotalCount() const;
    /// 0 for a room without an entry.
    int unreadTextMessagesByRoomCount(qint64 roomId) const;
    /// An empty set for a room without an entry.
    FlatSet<qint64> unreadTextMessageIdsByRoomId(qint64 roomId) const;
    FlatSet<qint64> unreadTextMessageIdsInAllRooms() const;

    bool operator==(const UnreadTextMessagesSummary& other) const;
    bool operator!=(const UnreadTextMessagesSummary& other) const { return !(*this == other); }

    QString toString() const;

    /// The empty byte array for the null summary.
    QByteArray toByteArray() const;
    /// All or nothing: on a read error logs the reader's error text and gives the null summary.
    static UnreadTextMessagesSummary fromByteArray(const QByteArray& bytes);

private:
    bool m_isNull = true;
    qint64 m_userId = 0;
    QMap<qint64, FlatSet<qint64>> m_roomIdToUnreadTextMessageIds;
};
