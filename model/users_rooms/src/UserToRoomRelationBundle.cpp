/*
 * Keeps each membership in the full set and in two maps, by user and by room, so a lookup by
 * either id needs no scan. Every change has to reach all three, which is why insert,
 * removeByUserIdAndRoomId and clear each touch them in turn. Nothing locks here, so threads that
 * share a bundle must take turns themselves.
 */
#include "model/users_rooms/src/UserToRoomRelationBundle.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>

UserToRoomRelationBundle::UserToRoomRelationBundle(const UserToRoomRelationSet& relations)
    : m_all(relations)
{
    for (const UserToRoomRelation& relation : m_all.relations()) {
        insertInto(&m_userIdToRelationsMap, relation.userId(), relation);
        insertInto(&m_roomIdToRelationsMap, relation.roomId(), relation);
    }
}

// The map's operator[] creates an empty set for a new key, so the first membership of a user or
// room needs no special case.
void UserToRoomRelationBundle::insertInto(
    QHash<qint64, UserToRoomRelationSet>* map, qint64 key, const UserToRoomRelation& relation)
{
    (*map)[key].insert(relation);
}

void UserToRoomRelationBundle::insert(const UserToRoomRelation& relation)
{
    // The map keys come from the relation's own ids, so inserting the same pair again meets the
    // same two entries and leaves no stale copy under another key.
    m_all.insert(relation);
    insertInto(&m_userIdToRelationsMap, relation.userId(), relation);
    insertInto(&m_roomIdToRelationsMap, relation.roomId(), relation);
}

void UserToRoomRelationBundle::removeByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    m_all.removeByUserIdAndRoomId(userId, roomId);
    // find does not create entries, so removing an unknown pair leaves no empty set behind.
    auto userIt = m_userIdToRelationsMap.find(userId);
    if (userIt != m_userIdToRelationsMap.end()) {
        userIt->removeByUserIdAndRoomId(userId, roomId);
        // A rebuilt bundle has no empty sets, so one left here would make assertConsistency report
        // a difference. Removing the only pair (7, 3) drops key 7 here and key 3 below.
        if (userIt->isEmpty())
            m_userIdToRelationsMap.erase(userIt);
    }
    auto roomIt = m_roomIdToRelationsMap.find(roomId);
    if (roomIt != m_roomIdToRelationsMap.end()) {
        roomIt->removeByUserIdAndRoomId(userId, roomId);
        if (roomIt->isEmpty())
            m_roomIdToRelationsMap.erase(roomIt);
    }
}

UserToRoomRelationSet UserToRoomRelationBundle::selectByUserId(qint64 userId) const
{
    // An unknown id gives a default-constructed set, and the map gains no key.
    return m_userIdToRelationsMap.value(userId);
}

UserToRoomRelationSet UserToRoomRelationBundle::selectByRoomId(qint64 roomId) const
{
    return m_roomIdToRelationsMap.value(roomId);
}

UserToRoomRelationSet UserToRoomRelationBundle::selectByRoomIds(
    const FlatSet<qint64>& roomIds) const
{
    QList<UserToRoomRelation> gathered;
    for (qint64 roomId : roomIds.list()) {
        const auto it = m_roomIdToRelationsMap.constFind(roomId);
        if (it != m_roomIdToRelationsMap.cend())
            gathered.append(it->relations());
    }
    // The set is built once from the whole list instead of insert by insert. Rooms without
    // memberships have added nothing.
    return UserToRoomRelationSet(gathered);
}

void UserToRoomRelationBundle::clear()
{
    m_all = UserToRoomRelationSet();
    m_userIdToRelationsMap.clear();
    m_roomIdToRelationsMap.clear();
}

QString UserToRoomRelationBundle::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_all.size()"), QString::number(m_all.size()));
    return helper.toString();
}

void UserToRoomRelationBundle::assertConsistency() const
{
    // The full set is taken as the truth, so a membership missing from all three places goes
    // unnoticed. The cost grows with the whole bundle.
    const UserToRoomRelationBundle rebuilt(m_all);
    if (rebuilt.m_userIdToRelationsMap != m_userIdToRelationsMap
        || rebuilt.m_roomIdToRelationsMap != m_roomIdToRelationsMap) {
        // Each count pair is kept/rebuilt, so "3/4" means one key is missing from the kept map.
        // Equal counts mean that the keys or the sets under them differ.
        qCritical() << "Inconsistent bundle; m_all.size()=" << m_all.size()
                    << ", users:" << m_userIdToRelationsMap.size() << "/"
                    << rebuilt.m_userIdToRelationsMap.size()
                    << ", rooms:" << m_roomIdToRelationsMap.size() << "/"
                    << rebuilt.m_roomIdToRelationsMap.size();
    }
}
