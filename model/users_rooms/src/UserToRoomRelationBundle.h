#pragma once

#include "model/users_rooms/src/UserToRoomRelationSet.h"

#include <QHash>
#include <QString>

/// All memberships, indexed three ways: as one set, by user and by room, so that the memberships
/// of one user or one room cost one hash lookup.
class UserToRoomRelationBundle
{
public:
    UserToRoomRelationBundle() = default;
    UserToRoomRelationBundle(const UserToRoomRelationSet& relations);

    const UserToRoomRelationSet& all() const { return m_all; }

    void insert(const UserToRoomRelation& relation);
    void removeByUserIdAndRoomId(qint64 userId, qint64 roomId);
    UserToRoomRelationSet selectByUserId(qint64 userId) const;
    UserToRoomRelationSet selectByRoomId(qint64 roomId) const;
    UserToRoomRelationSet selectByRoomIds(const FlatSet<qint64>& roomIds) const;
    void clear();
    QString toString() const;
    /// Self-check: rebuilds both indexes from the set and logs a critical message when they
    /// differ from the kept ones. Leaves the bundle unchanged.
    void assertConsistency() const;

private:
    static void insertInto(
        QHash<qint64, UserToRoomRelationSet>* map, qint64 key, const UserToRoomRelation& relation);

    UserToRoomRelationSet m_all;
    QHash<qint64, UserToRoomRelationSet> m_userIdToRelationsMap;
    QHash<qint64, UserToRoomRelationSet> m_roomIdToRelationsMap;
};
