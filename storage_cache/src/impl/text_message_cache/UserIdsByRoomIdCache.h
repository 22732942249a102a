#pragma once

#include "serialization/src/FlatSet.h"
#include "storage_cache/src/impl/LruCache.h"

#include <QtGlobal>

class TextMessage;
class TextMessageDao;

namespace storage_cache_impl {

/// The authors of each room's text messages, comments included, for the rooms asked for.
/// Insertions add their author in place; any deletion in a room forgets the room, which is
/// read again from the storage on its next use. The rooms kept are bounded, the least recently
/// used going first.
///
/// The text-message DAO must be the storage's own and is not owned. Main thread only; storage
/// failures raise DataLayerException, also out of an insertion notice that loads its room.
class UserIdsByRoomIdCache
{
public:
    explicit UserIdsByRoomIdCache(TextMessageDao* textMessageDao);
    UserIdsByRoomIdCache(const UserIdsByRoomIdCache&) = delete;
    UserIdsByRoomIdCache& operator=(const UserIdsByRoomIdCache&) = delete;

    /// Ascending; an empty set for a room without messages.
    FlatSet<qint64> userIdsByRoomId(qint64 roomId);

    void onTextMessageInserted(const TextMessage& textMessage);
    void onTextMessageDeleted(const TextMessage& textMessage);
    void onTextMessageUpdated(const TextMessage& newTextMessage, const TextMessage& oldTextMessage);

    void clear();
    /// The number of cached rooms.
    qsizetype size() const;
    qint64 bytes() const { return m_roomIdToUserIdsMap.bytes(); }
    void setBound(const StorageCacheBound& bound) { m_roomIdToUserIdsMap.setBound(bound); }

private:
    TextMessageDao* m_textMessageDao;
    LruCache<qint64, FlatSet<qint64>> m_roomIdToUserIdsMap;
};

} // namespace storage_cache_impl
