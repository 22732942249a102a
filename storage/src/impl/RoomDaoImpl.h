#pragma once

#include "storage/src/RoomDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// The ROOM table over SQLite. Holds nothing but the shared needs.
class RoomDaoImpl : public RoomDao
{
public:
    /// Creates the table unless it exists.
    explicit RoomDaoImpl(DaoImplNeeds* needs);

    qint64 nextRoomId() override;
    void insertOrReplaceRoom(const Room& room) override;
    Room findRoomByRoomId(qint64 roomId) override;
    RoomSet selectAllRooms() override;
    void deleteRoomByRoomId(qint64 roomId) override;

    /// The current row of a "SELECT *" on ROOM.
    static Room fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
