/*
 * Answers room lookups and listings from one in-memory RoomSet, which roomSet() builds on demand
 * and clear() drops. A write changes the storage and then that set, so the two agree only while
 * writes to the table pass through here.
 */
#include "storage_cache/src/impl/RoomCache.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/users_rooms/src/RoomSet.h"

namespace storage_cache_impl {

RoomCache::RoomCache(RoomDao* roomDao)
    : m_roomDao(roomDao)
{ }

// Defined where RoomSet is a complete type: the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
RoomCache::~RoomCache() { clear(); }

qint64 RoomCache::nextRoomId() { return m_roomDao->nextRoomId(); }

void RoomCache::insertOrReplaceRoom(const Room& room)
{
    m_roomDao->insertOrReplaceRoom(room);
    // With no copy loaded yet, this reads the table after the write, so the set may already
    // contain the room being inserted.
    roomSet()->insert(room);
}

Room RoomCache::findRoomByRoomId(qint64 roomId) { return roomSet()->findByRoomId(roomId); }

RoomSet RoomCache::selectAllRooms() { return *roomSet(); }

void RoomCache::deleteRoomByRoomId(qint64 roomId)
{
    m_roomDao->deleteRoomByRoomId(roomId);
    roomSet()->removeByRoomId(roomId);
}

RoomSet* RoomCache::roomSet()
{
    // Null means not loaded, which differs from empty: a table without rooms gives a non-null set
    // and is not read again. If the read raises, the pointer stays null and the next call retries.
    if (!m_roomSetPtr) {
        m_roomSetPtr = std::make_unique<RoomSet>(m_roomDao->selectAllRooms());
    }
    return m_roomSetPtr.get();
}

// Pointers obtained from roomSet() dangle after this, so callers must fetch the set again.
void RoomCache::clear() { m_roomSetPtr.reset(); }

QString RoomCache::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    if (m_roomSetPtr) {
        helper.append(
            QStringLiteral("m_roomSetPtr->size()"), QString::number(m_roomSetPtr->rooms().size()));
    }
    return helper.toString();
}

} // namespace storage_cache_impl
