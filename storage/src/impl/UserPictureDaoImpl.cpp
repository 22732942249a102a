/*
 * Stores one picture per user in the USER_PICTURE table. The traits struct supplies the SQL, the
 * model types and the owner's id, and the shared PictureTable template does the statement work
 * with them. The DAO methods only pass their arguments and the needs pointer on to that template,
 * so a change in table layout belongs in the traits.
 */
#include "storage/src/impl/UserPictureDaoImpl.h"

#include "model/users_rooms/src/UserPicture.h"
#include "storage/src/impl/PictureTable.h"

namespace storage_impl {

namespace {

struct UserPictureTableTraits
{
    using Picture = UserPicture;
    using Properties = UserPictureProperties;

    // USER_ID is both the key and the reference to USER. SQLite enforces the reference only on
    // connections where foreign keys are switched on; there, a user whose picture row remains
    // cannot be deleted.
    static constexpr const char* kCreateTable
        = "CREATE TABLE IF NOT EXISTS USER_PICTURE (USER_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
          "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER "
          "NOT "
          "NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID))";
    // REPLACE deletes the old row and inserts a new one. USER_ID is the only unique column, so
    // saving a picture for user 7 can displace only user 7's earlier picture.
    static constexpr const char* kInsertOrReplace
        = "INSERT OR REPLACE INTO USER_PICTURE (USER_ID, IMAGE_DATA, PROPERTIES, "
          "CREATED_UTC_MILLIS, "
          "LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?)";
    static constexpr const char* kDeleteByOwnerId = "DELETE FROM USER_PICTURE WHERE USER_ID = ?";
    static constexpr const char* kSelectByOwnerId = "SELECT * FROM USER_PICTURE WHERE USER_ID = ?";
    // Selects the timestamp alone, so the image blob need not be returned just to learn a
    // picture's age.
    static constexpr const char* kSelectLastModified
        = "SELECT LAST_MODIFIED_UTC_MILLIS FROM USER_PICTURE WHERE USER_ID = ?";
    static constexpr const char* kCount = "SELECT COUNT (*) FROM USER_PICTURE";
    // Ends inside an open "IN (" that kChecksumSelectTail closes, with the id list going between
    // them. The tail's ORDER BY fixes the row order, which a checksum over the rows depends on.
    static constexpr const char* kChecksumSelectHead
        = "SELECT USER_ID, LAST_MODIFIED_UTC_MILLIS FROM USER_PICTURE WHERE USER_ID IN (";
    static constexpr const char* kChecksumSelectTail = ") ORDER BY USER_ID ASC";

    static qint64 ownerId(const Picture& picture) { return picture.userId(); }
};

using Table = PictureTable<UserPictureTableTraits>;

} // namespace

UserPictureDaoImpl::UserPictureDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    Table::createTable(m_needs);
}

void UserPictureDaoImpl::insertOrReplaceUserPicture(const UserPicture& userPicture)
{
    Table::insertOrReplace(m_needs, userPicture);
}

void UserPictureDaoImpl::deleteUserPictureByUserId(qint64 userId)
{
    Table::deleteByOwnerId(m_needs, userId);
}

UserPicture UserPictureDaoImpl::findUserPictureByUserId(qint64 userId)
{
    return Table::findByOwnerId(m_needs, userId);
}

QByteArray UserPictureDaoImpl::usersPicturesChecksumByUsersIds(const FlatSet<qint64>& userIds)
{
    return Table::checksumByOwnerIds(m_needs, userIds);
}

qint64 UserPictureDaoImpl::userPictureLastModifiedUtcMillisByUserId(qint64 userId)
{
    return Table::lastModifiedUtcMillisByOwnerId(m_needs, userId);
}

qint64 UserPictureDaoImpl::userPictureCount() { return Table::count(m_needs); }

UserPicture UserPictureDaoImpl::fromRow(SQLiteStatementWrapper* row) { return Table::fromRow(row); }

} // namespace storage_impl
