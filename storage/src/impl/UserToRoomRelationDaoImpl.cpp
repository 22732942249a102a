/*
 * Stores which user belongs to which room, one row per pair, in a SQLite table that the
 * constructor creates and indexes. Writes bind the pair and its properties to a prepared
 * statement; reads step over the rows and hand each to fromRow, which relies on the column order
 * of the table definition. The reads by user, by room and by a list of rooms differ only in their
 * SQL and share readMemberships, while the full read runs its own loop to log progress against a
 * count taken beforehand.
 */
#include "storage/src/impl/UserToRoomRelationDaoImpl.h"

#include "foundation/misc/src/PercentFormatter.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"

#include <QDebug>
#include <QElapsedTimer>

namespace storage_impl {

namespace {

// The composite primary key allows one row per user and room, which the replacing insert and the
// single-row lookup both depend on.
const char* const kCreateUserToRoomRelationTable
    = "CREATE TABLE IF NOT EXISTS USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID "
      "INTEGER NOT NULL, PROPERTIES BLOB, PRIMARY KEY (USER_ID, ROOM_ID), FOREIGN KEY (USER_ID) "
      "REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))";
// On a conflict SQLite deletes the stored row and inserts the new one, so every column has to be
// supplied, not just the changed ones.
const char* const kInsertOrReplaceUserToRoomRelation
    = "INSERT OR REPLACE INTO USER_TO_ROOM_RELATION (USER_ID, ROOM_ID, PROPERTIES) VALUES (?, ?, "
      "?)";
const char* const kDeleteUserToRoomRelationByUserIdAndRoomId
    = "DELETE FROM USER_TO_ROOM_RELATION WHERE USER_ID = ? AND ROOM_ID = ?";
const char* const kSelectUserToRoomRelationsByUserId
    = "SELECT * FROM USER_TO_ROOM_RELATION WHERE USER_ID = ? ORDER BY ROOM_ID ASC";
const char* const kSelectUserToRoomRelationsByRoomId
    = "SELECT * FROM USER_TO_ROOM_RELATION WHERE ROOM_ID = ? ORDER BY USER_ID ASC";
const char* const kSelectAllUserToRoomRelations
    = "SELECT * FROM USER_TO_ROOM_RELATION ORDER BY USER_ID ASC, ROOM_ID ASC";
const char* const kSelectUserToRoomRelationByUserIdAndRoomId
    = "SELECT * FROM USER_TO_ROOM_RELATION WHERE USER_ID = ? AND ROOM_ID = ?";
// t2 picks the rooms of the given user and t1 everyone in those rooms. With user 7 in rooms 1 and
// 2, user 8 in room 1 and user 9 in room 2, the answer for 7 is 7, 8, 9. DISTINCT is needed
// because 7 matches once per room.
const char* const kSelectUserIdsByMutualRooms
    = "SELECT DISTINCT t1.USER_ID AS uid FROM USER_TO_ROOM_RELATION AS t1 INNER JOIN "
      "USER_TO_ROOM_RELATION AS t2 ON t1.ROOM_ID = t2.ROOM_ID WHERE t2.USER_ID = ? ORDER BY uid "
      "ASC";
const char* const kCountUserToRoomRelations = "SELECT COUNT (*) FROM USER_TO_ROOM_RELATION";

// A full read of a large installation takes a while; a line every so many rows shows progress.
const qint64 kProgressLogInterval = 50000;

// Steps a statement whose parameters are already bound, from its first row to its last. The caller
// keeps ownership of the statement.
UserToRoomRelationSet readMemberships(SQLiteStatementWrapper* statement)
{
    UserToRoomRelationSet result;
    while (statement->nextRow()) {
        result.insert(UserToRoomRelationDaoImpl::fromRow(statement));
    }
    return result;
}

} // namespace

UserToRoomRelationDaoImpl::UserToRoomRelationDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(QByteArray(kCreateUserToRoomRelationTable));
    // Must follow the table creation. The primary key starts with USER_ID, so it cannot serve a
    // search by ROOM_ID alone.
    m_needs->createIndexesIfNotExists(QStringLiteral("USER_TO_ROOM_RELATION"),
        { QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID") });
}

void UserToRoomRelationDaoImpl::insertOrReplaceUserToRoomRelation(
    const UserToRoomRelation& relation)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kInsertOrReplaceUserToRoomRelation));
    statement.bind(relation.userId());
    statement.bind(relation.roomId());
    statement.bind(relation.properties().toByteArray());
    statement.exec();
}

void UserToRoomRelationDaoImpl::deleteUserToRoomRelationByUserIdAndRoomId(
    qint64 userId, qint64 roomId)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kDeleteUserToRoomRelationByUserIdAndRoomId));
    statement.bind(userId);
    statement.bind(roomId);
    statement.exec();
}

UserToRoomRelationSet UserToRoomRelationDaoImpl::selectUserToRoomRelationsByUserId(qint64 userId)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kSelectUserToRoomRelationsByUserId));
    statement.bind(userId);
    return readMemberships(&statement);
}

UserToRoomRelationSet UserToRoomRelationDaoImpl::selectUserToRoomRelationsByRoomId(qint64 roomId)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kSelectUserToRoomRelationsByRoomId));
    statement.bind(roomId);
    return readMemberships(&statement);
}

UserToRoomRelationSet UserToRoomRelationDaoImpl::selectUserToRoomRelationsByRoomIds(
    const FlatSet<qint64>& roomIds)
{
    // The length of the list varies, so the ids go into the text itself and the statement is built
    // for this call instead of being taken from the prepared ones.
    const QString sql = QStringLiteral("SELECT * FROM USER_TO_ROOM_RELATION WHERE ROOM_ID IN (")
        + DaoImplNeeds::idListText(roomIds) + QStringLiteral(") ORDER BY USER_ID ASC, ROOM_ID ASC");
    SQLiteStatementWrapper statement(sql, m_needs->database());
    return readMemberships(&statement);
}

UserToRoomRelationSet UserToRoomRelationDaoImpl::selectAllUserToRoomRelations()
{
    const qint64 total = count();
    qDebug() << "Reading" << total << "user-to-room relations...";
    QElapsedTimer timer;
    timer.start();

    UserToRoomRelationSet result;
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectAllUserToRoomRelations));
    while (statement.nextRow()) {
        result.insert(fromRow(&statement));
        const qint64 read = result.size();
        // With 120000 rows this logs at 50000, 100000 and 120000. An empty table never enters the
        // loop, so no percentage of zero is formed.
        if (read % kProgressLogInterval == 0 || read == total) {
            qDebug().noquote() << read << "-" << PercentFormatter::format(read, total);
        }
    }
    qDebug() << "Done. Read" << result.size() << "user-to-room relations in" << timer.elapsed()
             << "millis.";
    return result;
}

UserToRoomRelation UserToRoomRelationDaoImpl::findUserToRoomRelationByUserIdAndRoomId(
    qint64 userId, qint64 roomId)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kSelectUserToRoomRelationByUserIdAndRoomId));
    statement.bind(userId);
    statement.bind(roomId);
    // The primary key allows one match at most, so a single step is enough; no match gives a
    // default-constructed relation.
    if (statement.nextRow()) {
        return fromRow(&statement);
    }
    return UserToRoomRelation();
}

FlatSet<qint64> UserToRoomRelationDaoImpl::userIdsByMutualRooms(qint64 userId)
{
    FlatSet<qint64> result;
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectUserIdsByMutualRooms));
    statement.bind(userId);
    while (statement.nextRow()) {
        result.insert(statement.nextInt64());
    }
    // The join already returns the user itself once it has a room, so with this fallback the
    // result contains userId in both cases.
    if (result.isEmpty()) {
        // A user without rooms still shares the answer with itself.
        result.insert(userId);
    }
    return result;
}

qint64 UserToRoomRelationDaoImpl::count()
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kCountUserToRoomRelations));
    if (statement.nextRow()) {
        return statement.nextInt64();
    }
    return 0;
}

UserToRoomRelation UserToRoomRelationDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    // Read into locals because each call moves one column on and the order must be that of the
    // table definition.
    const qint64 userId = row->nextInt64();
    const qint64 roomId = row->nextInt64();
    const QByteArray properties = row->nextByteArray();
    return UserToRoomRelation(
        userId, roomId, UserToRoomRelationProperties::fromByteArray(properties));
}

} // namespace storage_impl
