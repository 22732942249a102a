#pragma once

#include "storage/src/UserToRoomRelationDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// The USER_TO_ROOM_RELATION table over SQLite. Holds nothing but the shared needs.
class UserToRoomRelationDaoImpl : public UserToRoomRelationDao
{
public:
    /// Creates the table and its indexes on USER_ID and ROOM_ID unless they exist.
    explicit UserToRoomRelationDaoImpl(DaoImplNeeds* needs);

    void insertOrReplaceUserToRoomRelation(const UserToRoomRelation& relation) override;
    void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(
        const FlatSet<qint64>& roomIds) override;
    /// Logs its progress at debug level: the whole table is read when the cache fills.
    UserToRoomRelationSet selectAllUserToRoomRelations() override;
    UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(
        qint64 userId, qint64 roomId) override;
    FlatSet<qint64> userIdsByMutualRooms(qint64 userId) override;

    /// The number of memberships; 0 when the query gives no row.
    qint64 count();

    /// The current row of a "SELECT *" on USER_TO_ROOM_RELATION.
    static UserToRoomRelation fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
