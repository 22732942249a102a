/*
 * Keeps user-to-room relations in one sorted list without duplicates and answers lookups on it.
 * The constructor establishes the order by user id and room id, insert keeps it, and removing
 * elements cannot disturb it, so the pair lookups may rely on it. The derived sets and maps are
 * built afresh from the list on each call.
 */
#include "model/users_rooms/src/UserToRoomRelationSet.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <QDebug>
#include <QStringList>

UserToRoomRelationSet::UserToRoomRelationSet(const QList<UserToRoomRelation>& relations)
    : m_relations(relations)
{
    EntitySetAlgorithms::sortByPrimaryKeyAndRemoveDuplicates(&m_relations);
}

void UserToRoomRelationSet::insert(const UserToRoomRelation& relation)
{
    EntitySetAlgorithms::sortedInsert(&m_relations, relation);
}

UserToRoomRelation UserToRoomRelationSet::findByUserIdAndRoomId(qint64 userId, qint64 roomId) const
{
    // The pair must be built as user, then room, like the PrimaryKey specialization; swapped ids
    // would look for another relation. A negative index means that the pair is absent.
    const qsizetype index = EntitySetAlgorithms::indexOfPrimaryKey(
        m_relations, std::pair<qint64, qint64>(userId, roomId));
    return index < 0 ? UserToRoomRelation() : m_relations.at(index);
}

void UserToRoomRelationSet::removeByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    const qsizetype index = EntitySetAlgorithms::indexOfPrimaryKey(
        m_relations, std::pair<qint64, qint64>(userId, roomId));
    if (index >= 0)
        m_relations.removeAt(index);
}

void UserToRoomRelationSet::removeAllByUserId(qint64 userId)
{
    m_relations.removeIf([userId](const UserToRoomRelation& r) { return r.userId() == userId; });
}

void UserToRoomRelationSet::removeAllByRoomId(qint64 roomId)
{
    m_relations.removeIf([roomId](const UserToRoomRelation& r) { return r.roomId() == roomId; });
}

FlatSet<qint64> UserToRoomRelationSet::userIds() const
{
    FlatSet<qint64> result;
    for (const UserToRoomRelation& relation : m_relations)
        result.insert(relation.userId());
    return result;
}

FlatSet<qint64> UserToRoomRelationSet::roomIds() const
{
    // The list is sorted by user first, so room ids come unordered and repeated: (1,10), (1,20),
    // (2,10) give 10, 20, 10. They are collected first and handed to FlatSet in one go.
    QList<qint64> ids;
    ids.reserve(m_relations.size());
    for (const UserToRoomRelation& relation : m_relations)
        ids.append(relation.roomId());
    return FlatSet<qint64>(ids);
}

QMap<qint64, FlatSet<qint64>> UserToRoomRelationSet::roomIdToUserIdsMap() const
{
    QMap<qint64, FlatSet<qint64>> result;
    // operator[] creates the empty set at a room's first relation, so a room without relations has
    // no key in the result.
    for (const UserToRoomRelation& relation : m_relations)
        result[relation.roomId()].insert(relation.userId());
    return result;
}

UserToRoomRelationSet UserToRoomRelationSet::selectByRoomId(qint64 roomId) const
{
    QMap<qint64, UserToRoomRelation> userIdToRelation;
    for (const UserToRoomRelation& relation : m_relations) {
        if (relation.roomId() != roomId)
            continue;
        // The list holds at most one relation per pair, so a repeat here means that this invariant
        // is broken. It is logged, and the later relation replaces the earlier one.
        if (userIdToRelation.contains(relation.userId())) {
            qCritical() << "Duplication detected; userId=" << relation.userId()
                        << ", roomId=" << roomId;
        }
        userIdToRelation.insert(relation.userId(), relation);
    }
    return UserToRoomRelationSet(userIdToRelation.values());
}

QString UserToRoomRelationSet::toString() const
{
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + ToStringHelper::joinBounded(m_relations, QLatin1String(", "),
            [](const UserToRoomRelation& relation) {
                return QString::number(relation.userId()) + QLatin1Char(':')
                    + QString::number(relation.roomId()) + QLatin1Char(':')
                    + relation.properties().toString();
            })
        + QLatin1Char(']');
}
