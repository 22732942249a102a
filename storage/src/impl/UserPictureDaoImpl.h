#pragma once

#include "storage/src/UserPictureDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// The USER_PICTURE table over SQLite. Holds nothing but the shared needs.
class UserPictureDaoImpl : public UserPictureDao
{
public:
    /// Creates the table unless it exists.
    explicit UserPictureDaoImpl(DaoImplNeeds* needs);

    void insertOrReplaceUserPicture(const UserPicture& userPicture) override;
    void deleteUserPictureByUserId(qint64 userId) override;
    UserPicture findUserPictureByUserId(qint64 userId) override;
    QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64>& userIds) override;
    qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) override;
    qint64 userPictureCount() override;

    /// The current row of a "SELECT *" on USER_PICTURE.
    static UserPicture fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
