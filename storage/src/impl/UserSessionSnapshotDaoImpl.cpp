/*
 * Reads, inserts and deletes user session snapshots in one SQLite table, which the constructor
 * creates before a statement can be prepared against it. Each method takes a prepared statement
 * from the shared needs, binds its values in the order of the question marks and steps it. Rows
 * come back through fromRow, which pulls the columns in the order of the table definition. The
 * session id is written as hexadecimal and turned back into bytes on reading.
 */
#include "storage/src/impl/UserSessionSnapshotDaoImpl.h"

#include "foundation/prime/src/ByteArrayUtil.h"
#include "model/users_rooms/src/UserSessionSnapshot.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"

#include <QDebug>

namespace storage_impl {

namespace {

// The column order here is a contract with fromRow, since rows are read with SELECT *. An existing
// table is left as it is, so a column changed here does not reach a database created earlier.
const char* const kCreateUserSessionSnapshotTable
    = "CREATE TABLE IF NOT EXISTS USER_SESSION_SNAPSHOT (USER_SESSION_ID TEXT PRIMARY KEY, "
      "USER_ID INTEGER NOT NULL, PROPERTIES BLOB NOT NULL, LAST_ACCESSED_BY_CLIENT_UTC_MILLIS "
      "INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID))";
const char* const kSelectAllUserSessionSnapshots = "SELECT * FROM USER_SESSION_SNAPSHOT";
// A plain INSERT: a second row with a stored session id breaks the primary key instead of
// replacing the first.
const char* const kInsertUserSessionSnapshot
    = "INSERT INTO USER_SESSION_SNAPSHOT (USER_SESSION_ID, USER_ID, PROPERTIES, "
      "LAST_ACCESSED_BY_CLIENT_UTC_MILLIS) VALUES (?, ?, ?, ?)";
const char* const kDeleteUserSessionSnapshotByUserSessionId
    = "DELETE FROM USER_SESSION_SNAPSHOT WHERE USER_SESSION_ID = ?";
const char* const kDeleteAllUserSessionSnapshots = "DELETE FROM USER_SESSION_SNAPSHOT";

} // namespace

UserSessionSnapshotDaoImpl::UserSessionSnapshotDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(QByteArray(kCreateUserSessionSnapshotTable));
}

QList<UserSessionSnapshot> UserSessionSnapshotDaoImpl::allUserSessionSnapshots() const
{
    QList<UserSessionSnapshot> result;
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectAllUserSessionSnapshots));
    while (statement.nextRow()) {
        result.append(fromRow(&statement));
    }
    return result;
}

void UserSessionSnapshotDaoImpl::insertUserSessionSnapshot(const UserSessionSnapshot& snapshot)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kInsertUserSessionSnapshot));
    // Stored rows hold the hexadecimal text as a blob; the delete binds the same form to match.
    statement.bind(snapshot.userSessionId().toHex());
    statement.bind(snapshot.userId());
    statement.bind(snapshot.properties().toByteArray());
    statement.bind(snapshot.lastAccessedByClientUtcMillis());
    statement.exec();
}

void UserSessionSnapshotDaoImpl::deleteUserSessionSnapshotByUserSessionId(
    const QByteArray& userSessionId)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kDeleteUserSessionSnapshotByUserSessionId));
    // SQLite never treats a blob as equal to a text, so binding the id as a string would match no
    // row.
    statement.bind(userSessionId.toHex());
    statement.exec();
}

void UserSessionSnapshotDaoImpl::deleteAllUserSessionSnapshots()
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteAllUserSessionSnapshots));
    statement.exec();
}

UserSessionSnapshot UserSessionSnapshotDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    // Each next call moves one column on. Locals fix the order, because C++ leaves the evaluation
    // order of constructor arguments open.
    const QString userSessionIdHex = row->nextString();
    const qint64 userId = row->nextInt64();
    const QByteArray properties = row->nextByteArray();
    const qint64 lastAccessedByClientUtcMillis = row->nextInt64();

    QByteArray userSessionId;
    if (!ByteArrayUtil::fromHex(userSessionIdHex.toUtf8(), &userSessionId)) {
        // The id is a credential: its size is all a log line may show of it.
        qCritical() << "Cannot parse userSessionIdHex:" << userSessionIdHex.size();
    }
    return UserSessionSnapshot(userSessionId, userId,
        UserSessionSnapshotProperties::fromByteArray(properties), lastAccessedByClientUtcMillis);
}

} // namespace storage_impl
