#pragma once

#include "model/users_rooms/src/EntitySetAlgorithms.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "serialization/src/FlatSet.h"

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

template <> struct EntitySetAlgorithms::PrimaryKey<UserToRoomRelation>
{
    std::pair<qint64, qint64> operator()(const UserToRoomRelation& relation) const
    {
        return { relation.userId(), relation.roomId() };
    }
};

/// Memberships in ascending order of user id and, for one user, of room id; at most one per pair.
class UserToRoomRelationSet
{
public:
    UserToRoomRelationSet() = default;
    UserToRoomRelationSet(const QList<UserToRoomRelation>& relations);

    const QList<UserToRoomRelation>& relations() const { return m_relations; }
    qsizetype size() const { return m_relations.size(); }
    bool isEmpty() const { return m_relations.isEmpty(); }

    /// Inserts the relation, or replaces the one of the same user and room, properties included.
    void insert(const UserToRoomRelation& relation);
    /// The relation of that pair, or the null relation.
    UserToRoomRelation findByUserIdAndRoomId(qint64 userId, qint64 roomId) const;
    void removeByUserIdAndRoomId(qint64 userId, qint64 roomId);
    void removeAllByUserId(qint64 userId);
    void removeAllByRoomId(qint64 roomId);
    FlatSet<qint64> userIds() const;
    FlatSet<qint64> roomIds() const;
    QMap<qint64, FlatSet<qint64>> roomIdToUserIdsMap() const;
    UserToRoomRelationSet selectByRoomId(qint64 roomId) const;

    bool operator==(const UserToRoomRelationSet& other) const
    {
        return m_relations == other.m_relations;
    }
    bool operator!=(const UserToRoomRelationSet& other) const { return !(*this == other); }
    QString toString() const;

private:
    QList<UserToRoomRelation> m_relations;
};
