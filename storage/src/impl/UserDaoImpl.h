#pragma once

#include "storage/src/UserDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// The USER table over SQLite. Holds nothing but the shared needs.
class UserDaoImpl : public UserDao
{
public:
    /// Creates the table and its indexes on USER_NAME and IS_ADMIN unless they exist.
    explicit UserDaoImpl(DaoImplNeeds* needs);

    qint64 nextUserId() override;
    void insertOrReplaceUser(const User& user) override;
    void deleteUserByUserId(qint64 userId) override;
    User findUserByUserId(qint64 userId) override;
    User findUserByUserName(const QString& userName) override;
    /// The addresses live inside the properties blob, so every row is read and compared; the
    /// storage cache answers from an index instead.
    User findUserByEmailAddress(const QString& emailAddress) override;
    UserSet selectAllUsers() override;
    UserSet selectUsersByAdminRole(bool isAdmin) override;

    /// The current row of a "SELECT *" on USER.
    static User fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
