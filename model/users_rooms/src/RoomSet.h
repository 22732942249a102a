#pragma once

#include "model/users_rooms/src/EntitySetAlgorithms.h"
#include "model/users_rooms/src/Room.h"
#include "serialization/src/FlatSet.h"

#include <QList>
#include <QString>

template <> struct EntitySetAlgorithms::PrimaryKey<Room>
{
    qint64 operator()(const Room& room) const { return room.roomId(); }
};

/// Rooms in ascending order of id, at most one per id.
class RoomSet
{
public:
    RoomSet() = default;
    RoomSet(const QList<Room>& rooms);

    const QList<Room>& rooms() const { return m_rooms; }

    /// Inserts the room, or replaces the stored room of the same id whole.
    void insert(const Room& room);
    /// The room with that id, or the null room.
    Room findByRoomId(qint64 roomId) const;
    void removeByRoomId(qint64 roomId);
    FlatSet<qint64> roomIds() const;
    RoomSet roomsByRoomIds(const FlatSet<qint64>& roomIds) const;
    RoomSet roomsByRoomType(const RoomType& roomType) const;
    RoomSet roomsByRoomTypes(const FlatSet<RoomType>& roomTypes) const;
    QString toString() const;

private:
    QList<Room> m_rooms;
};
