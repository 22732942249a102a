#pragma once

#include "storage/src/RoomPictureDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// The ROOM_PICTURE table over SQLite. Holds nothing but the shared needs.
class RoomPictureDaoImpl : public RoomPictureDao
{
public:
    /// Creates the table unless it exists.
    explicit RoomPictureDaoImpl(DaoImplNeeds* needs);

    void insertOrReplaceRoomPicture(const RoomPicture& roomPicture) override;
    void deleteRoomPictureByRoomId(qint64 roomId) override;
    RoomPicture findRoomPictureByRoomId(qint64 roomId) override;
    QByteArray roomPicturesChecksumByRoomIds(const FlatSet<qint64>& roomIds) override;
    qint64 roomPictureLastModifiedUtcMillisByRoomId(qint64 roomId) override;
    qint64 roomPictureCount() override;

    /// The current row of a "SELECT *" on ROOM_PICTURE.
    static RoomPicture fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
