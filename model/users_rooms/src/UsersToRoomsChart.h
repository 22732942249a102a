#pragma once

#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"

#include <QByteArray>
#include <QString>

/// A snapshot, made for one user, of users and rooms with their last-modified times and of the
/// memberships of those rooms. Handed to another thread as a copy and not changed afterwards.
class UsersToRoomsChart
{
public:
    UsersToRoomsChart();
    UsersToRoomsChart(qint64 targetUserId,
        const EntityIdToLastModifiedMap& userIdToLastModifiedPairs,
        const EntityIdToLastModifiedMap& roomIdToLastModifiedPairs,
        const UserToRoomRelationSet& userToRoomRelations);

    bool isNull() const { return m_isNull; }
    qint64 targetUserId() const { return m_targetUserId; }
    const EntityIdToLastModifiedMap& userIdToLastModifiedPairs() const
    {
        return m_userIdToLastModifiedPairs;
    }
    const EntityIdToLastModifiedMap& roomIdToLastModifiedPairs() const
    {
        return m_roomIdToLastModifiedPairs;
    }
    const UserToRoomRelationSet& userToRoomRelations() const { return m_userToRoomRelations; }

    /// The 20-byte SHA-1 digest that clients compare with the chart they hold.
    QByteArray checksum() const;
    /// The log form with counts only.
    QString toString() const;
    /// The log form with the full contents.
    QString toDetailedString() const;

private:
    bool m_isNull;
    qint64 m_targetUserId;
    EntityIdToLastModifiedMap m_userIdToLastModifiedPairs;
    EntityIdToLastModifiedMap m_roomIdToLastModifiedPairs;
    UserToRoomRelationSet m_userToRoomRelations;
};
