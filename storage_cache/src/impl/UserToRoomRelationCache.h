#pragma once

#include "serialization/src/FlatSet.h"
#include "storage/src/UserToRoomRelationDao.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class UserToRoomRelationBundle;

namespace storage_cache_impl {

/// The storage's membership table, held whole in memory from its first use on and indexed by
/// user and by room, with a memo of the users who share a room with a user. Writes go to the
/// storage first and reach the copy only once the storage has taken them; every membership
/// write drops the whole memo. Main thread only.
class UserToRoomRelationCache : public UserToRoomRelationDao
{
public:
    /// `userToRoomRelationDao` stays owned by the storage, which outlives the cache.
    explicit UserToRoomRelationCache(UserToRoomRelationDao* userToRoomRelationDao);
    ~UserToRoomRelationCache() override;

    void insertOrReplaceUserToRoomRelation(const UserToRoomRelation& relation) override;
    void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(
        const FlatSet<qint64>& roomIds) override;
    UserToRoomRelationSet selectAllUserToRoomRelations() override;
    UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(
        qint64 userId, qint64 roomId) override;
    /// Ascending; always holds the user itself, also when the user has no membership.
    FlatSet<qint64> userIdsByMutualRooms(qint64 userId) override;

    /// The loaded copy; the first call reads the whole table.
    UserToRoomRelationBundle* bundle();
    /// Called with the user id after a write that added or removed one of the user's
    /// memberships has reached the storage; a write that only changes a membership's flags
    /// (pinned, archived, muted, moderator, notifications) is not reported. Before the table is
    /// loaded every write is reported, since it cannot be told which kind it was.
    void setUserToRoomRelationAddedOrRemovedHandler(std::function<void(qint64 userId)> handler);
    /// Drops the copy and the memo; the next use reads the table again.
    void clear();
    /// Never loads the table; the memo is not shown.
    QString toString() const;

private:
    UserToRoomRelationDao* m_userToRoomRelationDao;
    std::unique_ptr<UserToRoomRelationBundle> m_bundlePtr;
    QHash<qint64, FlatSet<qint64>> m_userIdsByMutualRoomsMemo;
    std::function<void(qint64 userId)> m_userToRoomRelationAddedOrRemovedHandler;
};

} // namespace storage_cache_impl
