#pragma once

#include "storage/src/UserSessionSnapshotDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// The USER_SESSION_SNAPSHOT table over SQLite. Holds nothing but the shared needs.
class UserSessionSnapshotDaoImpl : public UserSessionSnapshotDao
{
public:
    /// Creates the table unless it exists.
    explicit UserSessionSnapshotDaoImpl(DaoImplNeeds* needs);

    QList<UserSessionSnapshot> allUserSessionSnapshots() const override;
    void insertUserSessionSnapshot(const UserSessionSnapshot& snapshot) override;
    void deleteUserSessionSnapshotByUserSessionId(const QByteArray& userSessionId) override;
    void deleteAllUserSessionSnapshots() override;

    /// The current row of a "SELECT *" on USER_SESSION_SNAPSHOT.
    static UserSessionSnapshot fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
