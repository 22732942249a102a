/*
 * Keeps user accounts in the USER table and turns its rows back into User objects. Each operation
 * takes a prepared statement from the shared needs, binds values in placeholder order, then either
 * executes it or steps through its rows, which fromRow() decodes. The table definition, the
 * upsert's bind calls and fromRow() all rely on one column order, so they have to change together.
 * Lookups that find nothing return a default-constructed User.
 */
#include "storage/src/impl/UserDaoImpl.h"

#include "model/users_rooms/src/EntityType.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSet.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"

namespace storage_impl {

namespace {

// The column order is what "SELECT *" delivers to fromRow(). An existing table is left as it is,
// so editing this text changes new databases only. PROPERTIES is the only column besides the key
// declared without NOT NULL.
const char* const kCreateUserTable
    = "CREATE TABLE IF NOT EXISTS USER (USER_ID INTEGER PRIMARY KEY, USER_NAME TEXT UNIQUE NOT "
      "NULL, PASSWORD_HASH TEXT NOT NULL, ACCOUNT_STATUS INTEGER NOT NULL, IS_ADMIN INTEGER NOT "
      "NULL, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS "
      "INTEGER NOT NULL)";

// An upsert on the id rather than INSERT OR REPLACE: REPLACE would settle a clash on the unique
// user name by deleting the other user's row, silently losing an account. Here the clash fails
// the statement and both rows stay.
const char* const kInsertOrReplaceUser
    = "INSERT INTO USER (USER_ID, USER_NAME, PASSWORD_HASH, ACCOUNT_STATUS, IS_ADMIN, PROPERTIES, "
      "CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT "
      "(USER_ID) DO UPDATE SET USER_NAME = excluded.USER_NAME, PASSWORD_HASH = "
      "excluded.PASSWORD_HASH, ACCOUNT_STATUS = excluded.ACCOUNT_STATUS, IS_ADMIN = "
      "excluded.IS_ADMIN, PROPERTIES = excluded.PROPERTIES, CREATED_UTC_MILLIS = "
      "excluded.CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS = excluded.LAST_MODIFIED_UTC_MILLIS";

const char* const kDeleteUserByUserId = "DELETE FROM USER WHERE USER_ID = ?";
const char* const kSelectUserByUserId = "SELECT * FROM USER WHERE USER_ID = ?";
// SQLite compares text by its bytes unless told otherwise, so "Ann" and "ann" are different names,
// both here and for the UNIQUE constraint.
const char* const kSelectUserByUserName = "SELECT * FROM USER WHERE USER_NAME = ?";
const char* const kSelectAllUsers = "SELECT * FROM USER ORDER BY USER_ID ASC";
const char* const kSelectAdminUsers = "SELECT * FROM USER WHERE IS_ADMIN != 0 ORDER BY USER_ID ASC";
// IS_ADMIN is NOT NULL, so "= 0" and "!= 0" split the table: each user appears in exactly one of
// the two lists.
const char* const kSelectNonAdminUsers
    = "SELECT * FROM USER WHERE IS_ADMIN = 0 ORDER BY USER_ID ASC";

// Runs a query that has no placeholders, since nothing is bound here, and gathers its rows. An
// empty table gives an empty set.
UserSet selectUsersWith(DaoImplNeeds* needs, const char* sql)
{
    UserSet result;
    SQLiteStatementWrapper statement(needs->preparedStatement(sql));
    while (statement.nextRow()) {
        result.insert(UserDaoImpl::fromRow(&statement));
    }
    return result;
}

} // namespace

UserDaoImpl::UserDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    // The table has to come first, because SQLite cannot create an index on a table that does not
    // exist.
    m_needs->execSqlQuery(QByteArray(kCreateUserTable));
    m_needs->createIndexesIfNotExists(
        QStringLiteral("USER"), { QStringLiteral("USER_NAME"), QStringLiteral("IS_ADMIN") });
}

qint64 UserDaoImpl::nextUserId()
{
    // Ids come from the shared counter, not from SQLite's own row numbering, so a new User carries
    // its id before it is inserted.
    return m_needs->idCounter()->nextEntityId(EntityType(EntityType::User));
}

void UserDaoImpl::insertOrReplaceUser(const User& user)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kInsertOrReplaceUser));
    // bind() takes no position, so the order of the calls picks the placeholder: for user 7 named
    // "ann", 7 fills the first "?" and "ann" the second. The order must match the column list in
    // the INSERT.
    statement.bind(user.userId());
    statement.bind(user.userName());
    statement.bind(user.passwordHash());
    statement.bind(static_cast<qint32>(user.status().value()));
    statement.bind(user.isAdmin());
    statement.bind(user.properties().toByteArray());
    statement.bind(user.createdUtcMillis());
    statement.bind(user.lastModifiedUtcMillis());
    statement.exec();
}

void UserDaoImpl::deleteUserByUserId(qint64 userId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteUserByUserId));
    statement.bind(userId);
    statement.exec();
}

User UserDaoImpl::findUserByUserId(qint64 userId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectUserByUserId));
    statement.bind(userId);
    // USER_ID is the primary key, so there is at most one row and no loop is needed.
    if (statement.nextRow()) {
        return fromRow(&statement);
    }
    return User();
}

User UserDaoImpl::findUserByUserName(const QString& userName)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectUserByUserName));
    statement.bind(userName);
    if (statement.nextRow()) {
        return fromRow(&statement);
    }
    return User();
}

User UserDaoImpl::findUserByEmailAddress(const QString& emailAddress)
{
    // Both sides go through the same normalisation, so the comparison does not depend on how
    // either address was typed where that step evens it out.
    const QString wanted = normalizedEmailAddress(emailAddress);
    const UserSet users = selectAllUsers();
    for (const User& user : users.users()) {
        if (normalizedEmailAddress(user.properties().emailAddress()) == wanted) {
            return user;
        }
    }
    return User();
}

UserSet UserDaoImpl::selectAllUsers() { return selectUsersWith(m_needs, kSelectAllUsers); }

UserSet UserDaoImpl::selectUsersByAdminRole(bool isAdmin)
{
    return selectUsersWith(m_needs, isAdmin ? kSelectAdminUsers : kSelectNonAdminUsers);
}

User UserDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    // Each next call moves on one column, so the values are read into locals first. Written
    // directly as constructor arguments they could be evaluated in any order and end up in the
    // wrong fields.
    const qint64 userId = row->nextInt64();
    const QString userName = row->nextString();
    const QString passwordHash = row->nextString();
    const qint32 status = row->nextInt32();
    const bool isAdmin = row->nextBool();
    const QByteArray properties = row->nextByteArray();
    const qint64 createdUtcMillis = row->nextInt64();
    const qint64 lastModifiedUtcMillis = row->nextInt64();
    return User(userId, userName, passwordHash, UserStatus::fromInt(status), isAdmin,
        UserProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
}

} // namespace storage_impl
