#pragma once

#include <QtGlobal>

class Room;
class RoomSet;

/// The ROOM table: private and public rooms. Main thread only; database failures raise
/// DataLayerException.
class RoomDao
{
public:
    virtual ~RoomDao() { }

    virtual qint64 nextRoomId() = 0;
    virtual void insertOrReplaceRoom(const Room& room) = 0;
    /// The null room when no row has the id.
    virtual Room findRoomByRoomId(qint64 roomId) = 0;
    /// Ascending by id.
    virtual RoomSet selectAllRooms() = 0;
    virtual void deleteRoomByRoomId(qint64 roomId) = 0;
};
