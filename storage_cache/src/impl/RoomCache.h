#pragma once

#include "storage/src/RoomDao.h"

#include <QString>

#include <memory>

class RoomSet;

namespace storage_cache_impl {

/// The storage's room table, held whole in memory from its first use on. Writes go to the
/// storage first and reach the copy only once the storage has taken them. Main thread only.
class RoomCache : public RoomDao
{
public:
    /// `roomDao` stays owned by the storage, which outlives the cache.
    explicit RoomCache(RoomDao* roomDao);
    ~RoomCache() override;

    /// Never loads the table.
    qint64 nextRoomId() override;
    void insertOrReplaceRoom(const Room& room) override;
    Room findRoomByRoomId(qint64 roomId) override;
    RoomSet selectAllRooms() override;
    void deleteRoomByRoomId(qint64 roomId) override;

    /// The loaded copy; the first call reads the whole table.
    RoomSet* roomSet();
    /// Drops the copy; the next use reads the table again.
    void clear();
    /// Never loads the table.
    QString toString() const;

private:
    RoomDao* m_roomDao;
    std::unique_ptr<RoomSet> m_roomSetPtr;
};

} // namespace storage_cache_impl
