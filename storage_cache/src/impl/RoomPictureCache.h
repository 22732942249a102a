#pragma once

#include "storage/src/RoomPictureDao.h"

#include <QString>

namespace storage_cache_impl {

/// Keeps nothing: every call goes straight to the storage's own room picture table. It exists so
/// that the storage cache hands out a cache object for every table, all of one shape.
class RoomPictureCache : public RoomPictureDao
{
public:
    /// `roomPictureDao` stays owned by the storage, which outlives the cache.
    explicit RoomPictureCache(RoomPictureDao* roomPictureDao);

    void insertOrReplaceRoomPicture(const RoomPicture& roomPicture) override;
    void deleteRoomPictureByRoomId(qint64 roomId) override;
    RoomPicture findRoomPictureByRoomId(qint64 roomId) override;
    QByteArray roomPicturesChecksumByRoomIds(const FlatSet<qint64>& roomIds) override;
    qint64 roomPictureLastModifiedUtcMillisByRoomId(qint64 roomId) override;
    qint64 roomPictureCount() override;

    void clear();
    QString toString() const;

private:
    RoomPictureDao* m_roomPictureDao;
};

} // namespace storage_cache_impl
