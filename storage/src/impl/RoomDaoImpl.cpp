/*
 * Stores rooms in the ROOM table and turns its rows back into Room values. The constructor creates
 * the table, so the other methods can rely on it. Each of them obtains its statement from the
 * shared needs, binds by position and steps it; both queries pass their rows through fromRow(),
 * which depends on the column order of the CREATE TABLE text.
 */
#include "storage/src/impl/RoomDaoImpl.h"

#include "model/users_rooms/src/EntityType.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomSet.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"

namespace storage_impl {

namespace {

// The column order is a contract with fromRow(), since the queries use "SELECT *". A table that
// already exists is left as it is, so a column added here would not reach older files.
const char* const kCreateRoomTable
    = "CREATE TABLE IF NOT EXISTS ROOM (ROOM_ID INTEGER PRIMARY KEY, ROOM_TYPE INTEGER NOT NULL, "
      "ROOM_NAME TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
      "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)";
// A row with the same ROOM_ID is removed and written anew, so all six columns have to be supplied,
// the creation time included.
const char* const kInsertOrReplaceRoom
    = "INSERT OR REPLACE INTO ROOM (ROOM_ID, ROOM_TYPE, ROOM_NAME, PROPERTIES, CREATED_UTC_MILLIS, "
      "LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?, ?)";
const char* const kSelectRoomByRoomId = "SELECT * FROM ROOM WHERE ROOM_ID = ?";
const char* const kSelectAllRooms = "SELECT * FROM ROOM ORDER BY ROOM_ID ASC";
const char* const kDeleteRoomByRoomId = "DELETE FROM ROOM WHERE ROOM_ID = ?";

} // namespace

RoomDaoImpl::RoomDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(QByteArray(kCreateRoomTable));
}

qint64 RoomDaoImpl::nextRoomId()
{
    // Takes a number from the shared counter and writes no row to ROOM; the caller puts the id
    // into the Room it inserts.
    return m_needs->idCounter()->nextEntityId(EntityType(EntityType::Room));
}

void RoomDaoImpl::insertOrReplaceRoom(const Room& room)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kInsertOrReplaceRoom));
    // Binds fill the placeholders from left to right, so these six calls must keep the order of
    // the column list in kInsertOrReplaceRoom.
    statement.bind(room.roomId());
    statement.bind(static_cast<qint32>(room.roomType().value()));
    statement.bind(room.roomName());
    statement.bind(room.properties().toByteArray());
    statement.bind(room.createdUtcMillis());
    statement.bind(room.lastModifiedUtcMillis());
    statement.exec();
}

Room RoomDaoImpl::findRoomByRoomId(qint64 roomId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectRoomByRoomId));
    statement.bind(roomId);
    if (statement.nextRow()) {
        return fromRow(&statement);
    }
    // No row with this id: the caller gets a default-constructed Room, not an error.
    return Room();
}

RoomSet RoomDaoImpl::selectAllRooms()
{
    RoomSet result;
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectAllRooms));
    while (statement.nextRow()) {
        result.insert(fromRow(&statement));
    }
    return result;
}

void RoomDaoImpl::deleteRoomByRoomId(qint64 roomId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteRoomByRoomId));
    statement.bind(roomId);
    statement.exec();
}

Room RoomDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    // Each next call moves on one column, so the values go into locals first: C++ leaves the
    // evaluation order of constructor arguments open, and the columns could be swapped.
    const qint64 roomId = row->nextInt64();
    const qint32 roomType = row->nextInt32();
    const QString roomName = row->nextString();
    const QByteArray properties = row->nextByteArray();
    const qint64 createdUtcMillis = row->nextInt64();
    const qint64 lastModifiedUtcMillis = row->nextInt64();
    return Room(roomId, RoomType::fromInt(roomType), roomName,
        RoomProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
}

} // namespace storage_impl
