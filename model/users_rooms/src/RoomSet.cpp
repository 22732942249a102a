/*
 * Keeps rooms in one list sorted by id without repeats, and answers lookups and filters from it.
 * The constructor and insert leave the ordering to EntitySetAlgorithms, for which the PrimaryKey
 * specialisation for Room supplies the id. The filters return new sets and rely on the order
 * already there.
 */
#include "model/users_rooms/src/RoomSet.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <QStringList>

RoomSet::RoomSet(const QList<Room>& rooms)
    : m_rooms(rooms)
{
    EntitySetAlgorithms::sortByPrimaryKeyAndRemoveDuplicates(&m_rooms);
}

void RoomSet::insert(const Room& room) { EntitySetAlgorithms::sortedInsert(&m_rooms, room); }

Room RoomSet::findByRoomId(qint64 roomId) const
{
    const qsizetype index = EntitySetAlgorithms::indexOfPrimaryKey(m_rooms, roomId);
    return index < 0 ? Room() : m_rooms.at(index);
}

void RoomSet::removeByRoomId(qint64 roomId)
{
    // A negative index means that no room has the id; the set then stays as it is.
    const qsizetype index = EntitySetAlgorithms::indexOfPrimaryKey(m_rooms, roomId);
    if (index >= 0)
        m_rooms.removeAt(index);
}

FlatSet<qint64> RoomSet::roomIds() const
{
    FlatSet<qint64> result;
    for (const Room& room : m_rooms)
        result.insert(room.roomId());
    return result;
}

RoomSet RoomSet::roomsByRoomIds(const FlatSet<qint64>& roomIds) const
{
    RoomSet result;
    // Appending straight to the list skips sorting, which is right only because this loop visits
    // m_rooms in id order: rooms 2, 5, 9 with the ids {2, 7, 9} give 2, 9, and 7 is ignored.
    for (const Room& room : m_rooms) {
        if (roomIds.contains(room.roomId()))
            result.m_rooms.append(room);
    }
    return result;
}

RoomSet RoomSet::roomsByRoomType(const RoomType& roomType) const
{
    RoomSet result;
    for (const Room& room : m_rooms) {
        if (room.roomType() == roomType)
            result.m_rooms.append(room);
    }
    return result;
}

RoomSet RoomSet::roomsByRoomTypes(const FlatSet<RoomType>& roomTypes) const
{
    RoomSet result;
    for (const Room& room : m_rooms) {
        if (roomTypes.contains(room.roomType()))
            result.m_rooms.append(room);
    }
    return result;
}

QString RoomSet::toString() const
{
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + ToStringHelper::joinBounded(
            m_rooms, QLatin1String(", "), [](const Room& room) { return room.toString(); })
        + QLatin1Char(']');
}
