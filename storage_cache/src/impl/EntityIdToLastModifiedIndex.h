#pragma once

#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "storage_cache/src/impl/LruCache.h"

#include <QtGlobal>

namespace storage_cache_impl {

/// The complete id-to-last-modified map of every room that somebody asked about, loaded once
/// from the storage and then kept current by the owning cache's change notices, so that
/// repeated synchronisation questions about a room cost no database work. The rooms kept are
/// bounded (StorageCacheBound, by rooms and by an estimate of their entries' memory), the least
/// recently asked about going first; a room that went is loaded again when next asked about.
/// `entityIdOf` names the entity's own id. Main thread only.
///
/// The invariant (a loaded room's map holds exactly the room's stored entities) holds as long as
/// every write to the table goes through the owner.
template <typename Entity, qint64 (Entity::*entityIdOf)() const> class EntityIdToLastModifiedIndex
{
public:
    EntityIdToLastModifiedIndex(const EntityIdToLastModifiedIndex&) = delete;
    EntityIdToLastModifiedIndex& operator=(const EntityIdToLastModifiedIndex&) = delete;
    virtual ~EntityIdToLastModifiedIndex() = default;

    void clear() { m_roomIdToEntityIdToLastModifiedMap.clear(); }
    /// The number of loaded rooms.
    qint64 size() const { return m_roomIdToEntityIdToLastModifiedMap.size(); }
    qint64 bytes() const { return m_roomIdToEntityIdToLastModifiedMap.bytes(); }
    void setBound(const StorageCacheBound& bound)
    {
        m_roomIdToEntityIdToLastModifiedMap.setBound(bound);
    }

protected:
    EntityIdToLastModifiedIndex()
        : m_roomIdToEntityIdToLastModifiedMap(StorageCacheBound {})
    { }

    /// The room's map as the storage holds it.
    virtual EntityIdToLastModifiedMap loadRoom(qint64 roomId) = 0;

    /// The room's map, owned by the index, loaded first when the room is not loaded yet. A load
    /// that raises leaves the room unloaded, so the next query asks the storage again instead of
    /// answering with an empty map.
    EntityIdToLastModifiedMap* getOrCreateMap(qint64 roomId)
    {
        if (EntityIdToLastModifiedMap* map = m_roomIdToEntityIdToLastModifiedMap.find(roomId))
            return map;
        EntityIdToLastModifiedMap loaded = loadRoom(roomId);
        const qint64 bytes = bytesOf(loaded);
        return m_roomIdToEntityIdToLastModifiedMap.insert(roomId, std::move(loaded), bytes);
    }

    /// A copy that shares the index's entries until either side changes.
    EntityIdToLastModifiedMap wholeMap(qint64 roomId) { return *getOrCreateMap(roomId); }

    /// Both bounds included.
    EntityIdToLastModifiedMap mapInRange(qint64 roomId, const EntityIdRange& range)
    {
        return getOrCreateMap(roomId)->submap(range);
    }

    /// A room that is not loaded stays so: the storage already holds the new row and a later
    /// load reads it.
    void onInserted(const Entity& entity)
    {
        EntityIdToLastModifiedMap* map = loadedMap(entity.roomId());
        if (map) {
            map->insert((entity.*entityIdOf)(), entity.lastModifiedUtcMillis());
            m_roomIdToEntityIdToLastModifiedMap.setBytes(entity.roomId(), bytesOf(*map));
        }
    }

    /// A room whose map becomes empty stays loaded.
    void onDeleted(const Entity& entity)
    {
        EntityIdToLastModifiedMap* map = loadedMap(entity.roomId());
        if (map) {
            map->remove((entity.*entityIdOf)());
            m_roomIdToEntityIdToLastModifiedMap.setBytes(entity.roomId(), bytesOf(*map));
        }
    }

    /// Also moves the id between two rooms, each only where that room is loaded.
    void onUpdated(const Entity& newEntity, const Entity& oldEntity)
    {
        onDeleted(oldEntity);
        onInserted(newEntity);
    }

private:
    EntityIdToLastModifiedMap* loadedMap(qint64 roomId)
    {
        return m_roomIdToEntityIdToLastModifiedMap.peek(roomId);
    }

    /// One ordered-map node per entry, with its two keys and the allocator's share.
    static qint64 bytesOf(const EntityIdToLastModifiedMap& map) { return 128 + 64 * map.size(); }

    LruCache<qint64, EntityIdToLastModifiedMap> m_roomIdToEntityIdToLastModifiedMap;
};

} // namespace storage_cache_impl
