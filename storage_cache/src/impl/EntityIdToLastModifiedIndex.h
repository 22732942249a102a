#pragma once

#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "storage_cache/src/impl/LruCache.h"
#include "storage_cache/src/impl/StepScheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <functional>
#include <limits>
#include <memory>
#include <utility>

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
///
/// It also answers the lowest entries of an id range in bounded steps over turns of the event
/// loop (firstInSteps()), from a loaded room's map where there is one and from the storage
/// otherwise, so that a wide range of a large room never holds the thread: each read takes a
/// bounded number of rows, each turn a few milliseconds. What a read already took follows the
/// change notices, so the answer is the range as it is when it is given.
template <typename Entity, qint64 (Entity::*entityIdOf)() const>
class EntityIdToLastModifiedIndex : public StepScheduler
{
public:
    /// The entries of a range, handed over to the callee.
    using RangeReady = std::function<void(EntityIdToLastModifiedMap entries)>;
    /// Called instead of the answer when a storage read for the request raised.
    using Failed = std::function<void()>;

    /// Rows of one read of a range, 256: a few hundred microseconds of SQLite, so that a turn
    /// ends close to its time.
    static constexpr qint64 RowsPerRead = 256;

    EntityIdToLastModifiedIndex(const EntityIdToLastModifiedIndex&) = delete;
    EntityIdToLastModifiedIndex& operator=(const EntityIdToLastModifiedIndex&) = delete;
    virtual ~EntityIdToLastModifiedIndex() = default;

    /// Forgets every loaded room; the ranges being read are read again from their start.
    void clear()
    {
        m_roomIdToEntityIdToLastModifiedMap.clear();
        for (const std::shared_ptr<RangeJob>& job : m_jobs)
            job->restart();
    }
    /// The number of loaded rooms.
    qint64 size() const { return m_roomIdToEntityIdToLastModifiedMap.size(); }
    qint64 bytes() const { return m_roomIdToEntityIdToLastModifiedMap.bytes(); }
    void setBound(const StorageCacheBound& bound)
    {
        m_roomIdToEntityIdToLastModifiedMap.setBound(bound);
    }
    /// Range requests not answered yet.
    qsizetype pendingRequestCount() const { return m_jobs.size(); }

protected:
    EntityIdToLastModifiedIndex()
        : StepScheduler(RowsPerRead)
        , m_roomIdToEntityIdToLastModifiedMap(StorageCacheBound {})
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

    /// Up to `limit` of the room's entries within the range (both bounds included), the lowest
    /// of them, as the storage holds them now.
    virtual EntityIdToLastModifiedMap loadFirst(
        qint64 roomId, const EntityIdRange& range, qint64 limit)
        = 0;

    /// `ready` gets the lowest `limit` entries of the room within the range (both bounds
    /// included; a negative limit takes them all) as they are at that moment, from a later turn
    /// of the event loop however little there is to read; `failed` is called instead when a
    /// storage read for it raised; both are dropped when `context` goes first.
    void firstInSteps(qint64 roomId, const EntityIdRange& range, qint64 limit, QObject* context,
        RangeReady ready, Failed failed)
    {
        auto job = std::make_shared<RangeJob>();
        job->context = context;
        job->roomId = roomId;
        job->minId = range.minEntityId();
        job->maxId = range.maxEntityId();
        job->limit = limit < 0 ? std::numeric_limits<qint64>::max() : limit;
        job->ready = std::move(ready);
        job->failed = std::move(failed);
        job->restart();
        m_jobs.append(std::move(job));
        scheduleTurn();
    }

    /// A room that is not loaded stays so: the storage already holds the new row and a later
    /// load reads it.
    void onInserted(const Entity& entity)
    {
        for (const std::shared_ptr<RangeJob>& job : m_jobs)
            job->onInserted(
                entity.roomId(), (entity.*entityIdOf)(), entity.lastModifiedUtcMillis());
        EntityIdToLastModifiedMap* map = loadedMap(entity.roomId());
        if (map) {
            map->insert((entity.*entityIdOf)(), entity.lastModifiedUtcMillis());
            m_roomIdToEntityIdToLastModifiedMap.setBytes(entity.roomId(), bytesOf(*map));
        }
    }

    /// A room whose map becomes empty stays loaded.
    void onDeleted(const Entity& entity)
    {
        for (const std::shared_ptr<RangeJob>& job : m_jobs)
            job->onDeleted(entity.roomId(), (entity.*entityIdOf)());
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
    bool hasWaitingRequests() const override { return !m_jobs.isEmpty(); }

    /// A read for the first waiting request, then the others' turn: a wide range does not hold
    /// back a narrow one. A read that raises fails its request (from the next turn) and raises
    /// on, as does an answer's callback that raises.
    bool takeStep() override
    {
        const std::shared_ptr<RangeJob> job = m_jobs.takeFirst();
        if (!job->context)
            return false;
        if (job->hasFailed) {
            if (job->failed)
                job->failed();
            return false;
        }
        const bool reads = !job->isComplete();
        if (reads) {
            try {
                readStep(job.get());
            } catch (...) {
                job->hasFailed = true;
                m_jobs.append(job);
                throw;
            }
        }
        if (job->isComplete()) {
            job->ready(std::move(job->entries));
            return reads;
        }
        m_jobs.append(job);
        return reads;
    }

    /// One range request. `entries` holds exactly the room's entries from `minId` up to below
    /// `nextId` (all of the range once `pastEnd`), at most `limit` of them.
    struct RangeJob
    {
        QPointer<QObject> context;
        qint64 roomId = 0;
        qint64 minId = 0;
        qint64 maxId = 0;
        qint64 limit = 0;
        RangeReady ready;
        Failed failed;
        EntityIdToLastModifiedMap entries;
        qint64 nextId = 0;
        bool pastEnd = false;
        /// A read for it raised: it gets `failed` in its next turn.
        bool hasFailed = false;

        bool isComplete() const { return pastEnd || entries.size() >= limit; }
        void restart()
        {
            entries.clear();
            nextId = minId;
            pastEnd = minId > maxId;
        }
        bool covers(qint64 roomId_, qint64 id) const
        {
            return roomId_ == roomId && minId <= id && id <= maxId && (pastEnd || id < nextId);
        }
        void onInserted(qint64 roomId_, qint64 id, qint64 lastModifiedUtcMillis)
        {
            if (!covers(roomId_, id))
                return;
            entries.insert(id, lastModifiedUtcMillis);
            if (entries.size() > limit) {
                // The highest entry leaves the answer; the read resumes there should one of the
                // others go before it is given.
                const auto last = std::prev(entries.end());
                nextId = last.key();
                pastEnd = false;
                entries.erase(last);
            }
        }
        void onDeleted(qint64 roomId_, qint64 id)
        {
            if (covers(roomId_, id))
                entries.remove(id);
        }
    };

    /// Reads the job's next rows into it, from the room's map where it is loaded.
    void readStep(RangeJob* job)
    {
        const qint64 wanted = qMin(rowsPerRead(), job->limit - job->entries.size());
        qint64 taken = 0;
        qint64 lastId = job->nextId;
        if (const EntityIdToLastModifiedMap* kept = loadedMap(job->roomId)) {
            for (auto it = kept->lowerBound(job->nextId);
                 it != kept->cend() && it.key() <= job->maxId && taken < wanted; ++it, ++taken) {
                job->entries.insert(job->entries.cend(), it.key(), it.value());
                lastId = it.key();
            }
        } else {
            const EntityIdToLastModifiedMap read
                = loadFirst(job->roomId, EntityIdRange(job->nextId, job->maxId), wanted);
            for (auto it = read.cbegin(); it != read.cend(); ++it, ++taken) {
                job->entries.insert(job->entries.cend(), it.key(), it.value());
                lastId = it.key();
            }
        }
        if (taken < wanted || lastId >= job->maxId) {
            job->pastEnd = true;
            return;
        }
        job->nextId = lastId + 1;
    }

    EntityIdToLastModifiedMap* loadedMap(qint64 roomId)
    {
        return m_roomIdToEntityIdToLastModifiedMap.peek(roomId);
    }

    /// One ordered-map node per entry, with its two keys and the allocator's share.
    static qint64 bytesOf(const EntityIdToLastModifiedMap& map) { return 128 + 64 * map.size(); }

    LruCache<qint64, EntityIdToLastModifiedMap> m_roomIdToEntityIdToLastModifiedMap;
    QList<std::shared_ptr<RangeJob>> m_jobs;
};

} // namespace storage_cache_impl
