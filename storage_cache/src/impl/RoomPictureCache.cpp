/*
 * Passes each room picture call, the checksum, timestamp and count queries included, to the
 * wrapped data-access object and returns its answer as it is.
 */
#include "storage_cache/src/impl/RoomPictureCache.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "serialization/src/FlatSet.h"

namespace storage_cache_impl {

// Stores the pointer without using it; it must be non-null by the first forwarded call.
RoomPictureCache::RoomPictureCache(RoomPictureDao* roomPictureDao)
    : m_roomPictureDao(roomPictureDao)
{ }

void RoomPictureCache::insertOrReplaceRoomPicture(const RoomPicture& roomPicture)
{
    m_roomPictureDao->insertOrReplaceRoomPicture(roomPicture);
}

void RoomPictureCache::deleteRoomPictureByRoomId(qint64 roomId)
{
    m_roomPictureDao->deleteRoomPictureByRoomId(roomId);
}

RoomPicture RoomPictureCache::findRoomPictureByRoomId(qint64 roomId)
{
    return m_roomPictureDao->findRoomPictureByRoomId(roomId);
}

QByteArray RoomPictureCache::roomPicturesChecksumByRoomIds(const FlatSet<qint64>& roomIds)
{
    // No checksum is remembered between calls, so there is none to invalidate when a picture is
    // written or deleted.
    return m_roomPictureDao->roomPicturesChecksumByRoomIds(roomIds);
}

qint64 RoomPictureCache::roomPictureLastModifiedUtcMillisByRoomId(qint64 roomId)
{
    return m_roomPictureDao->roomPictureLastModifiedUtcMillisByRoomId(roomId);
}

qint64 RoomPictureCache::roomPictureCount() { return m_roomPictureDao->roomPictureCount(); }

// Has no effect on later calls, which reach the storage with or without it.
void RoomPictureCache::clear() { }

QString RoomPictureCache::toString() const
{
    // The zero is fixed text for the pictures held here; it does not come from roomPictureCount(),
    // so building the string costs no query.
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QStringLiteral("[0]");
}

} // namespace storage_cache_impl
