/*
 * Keeps room pictures in ROOM_PICTURE by fitting the generic PictureTable template to that table.
 * The traits struct supplies the model types, the SQL texts and the owner's id, and the template
 * does the database work. The class methods only forward to it with the shared needs, so a change
 * of behaviour belongs in the template and a change of schema in the traits.
 */
#include "storage/src/impl/RoomPictureDaoImpl.h"

#include "model/users_rooms/src/RoomPicture.h"
#include "storage/src/impl/PictureTable.h"

namespace storage_impl {

namespace {

// PictureTable finds these members by name at compile time, so renaming one here breaks the
// template's use of it.
struct RoomPictureTableTraits
{
    using Picture = RoomPicture;
    using Properties = RoomPictureProperties;

    // With ROOM_ID as the primary key a room has at most one picture. SQLite checks the foreign
    // key only on connections where foreign key enforcement is switched on.
    static constexpr const char* kCreateTable
        = "CREATE TABLE IF NOT EXISTS ROOM_PICTURE (ROOM_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
          "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER "
          "NOT "
          "NULL, FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))";
    // Storing a second picture for a room replaces the first, image and times together.
    static constexpr const char* kInsertOrReplace
        = "INSERT OR REPLACE INTO ROOM_PICTURE (ROOM_ID, IMAGE_DATA, PROPERTIES, "
          "CREATED_UTC_MILLIS, "
          "LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?)";
    static constexpr const char* kDeleteByOwnerId = "DELETE FROM ROOM_PICTURE WHERE ROOM_ID = ?";
    static constexpr const char* kSelectByOwnerId = "SELECT * FROM ROOM_PICTURE WHERE ROOM_ID = ?";
    // Selects the time alone, so the image blob need not be handed over just to compare ages.
    static constexpr const char* kSelectLastModified
        = "SELECT LAST_MODIFIED_UTC_MILLIS FROM ROOM_PICTURE WHERE ROOM_ID = ?";
    static constexpr const char* kCount = "SELECT COUNT (*) FROM ROOM_PICTURE";
    // Head and tail close around a list of ids: for rooms 3 and 7 the text ends in "IN (3, 7)
    // ORDER BY ROOM_ID ASC". The fixed order matters because a checksum over the same rows in
    // another order could differ.
    static constexpr const char* kChecksumSelectHead
        = "SELECT ROOM_ID, LAST_MODIFIED_UTC_MILLIS FROM ROOM_PICTURE WHERE ROOM_ID IN (";
    static constexpr const char* kChecksumSelectTail = ") ORDER BY ROOM_ID ASC";

    // Gives the template the key under a neutral name, whatever the model calls it.
    static qint64 ownerId(const Picture& picture) { return picture.roomId(); }
};

using Table = PictureTable<RoomPictureTableTraits>;

} // namespace

RoomPictureDaoImpl::RoomPictureDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    Table::createTable(m_needs);
}

void RoomPictureDaoImpl::insertOrReplaceRoomPicture(const RoomPicture& roomPicture)
{
    Table::insertOrReplace(m_needs, roomPicture);
}

void RoomPictureDaoImpl::deleteRoomPictureByRoomId(qint64 roomId)
{
    Table::deleteByOwnerId(m_needs, roomId);
}

RoomPicture RoomPictureDaoImpl::findRoomPictureByRoomId(qint64 roomId)
{
    return Table::findByOwnerId(m_needs, roomId);
}

QByteArray RoomPictureDaoImpl::roomPicturesChecksumByRoomIds(const FlatSet<qint64>& roomIds)
{
    return Table::checksumByOwnerIds(m_needs, roomIds);
}

qint64 RoomPictureDaoImpl::roomPictureLastModifiedUtcMillisByRoomId(qint64 roomId)
{
    return Table::lastModifiedUtcMillisByOwnerId(m_needs, roomId);
}

qint64 RoomPictureDaoImpl::roomPictureCount() { return Table::count(m_needs); }

RoomPicture RoomPictureDaoImpl::fromRow(SQLiteStatementWrapper* row) { return Table::fromRow(row); }

} // namespace storage_impl
