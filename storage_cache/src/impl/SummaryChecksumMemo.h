#pragma once

#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "storage_cache/src/impl/LruCache.h"
#include "storage_cache/src/impl/StepScheduler.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace storage_cache_impl {

/// The summary checksums of rooms by page size, kept page by page: for each room and page size
/// the memo holds the first and last id and the digest of every page, so that a change reads
/// again only the page it falls in (an entity changed in place), or the pages from there to the
/// room's end (an entity inserted or deleted, which moves every later entity one place), never
/// the whole room. A room is read from the storage in steps of bounded size, with its rows in
/// id order; the asynchronous form takes those steps across turns of the event loop, a few
/// milliseconds each, so that the first computation of a large room never stalls the thread.
///
/// The rooms kept are bounded (StorageCacheBound: rooms, and an estimate of the pages' memory);
/// above the byte bound the least recently used rooms give up their pages first and keep their
/// checksums, and beyond the room bound they go. A room's page sizes are bounded too. A room
/// restored from the snapshot, or one that gave up its pages, knows its checksums only: the first
/// change to it drops them and the next request reads it afresh.
///
/// A read begun for a waiting request is never given up before it answers, whatever the bounds:
/// reading again what was given up would let requests that contend for the bounds restart one
/// another for ever. The bounds then hold again once those reads have answered. Above the byte
/// bound only the oldest waiting request reads on (the others take only what is known), so the
/// memory stays within the bound plus the pages of the one room read on past it (the reads
/// begun before are counted within the bound). Main thread only.
template <typename Entity, qint64 (Entity::*entityIdOf)() const>
class SummaryChecksumMemo : public StepScheduler
{
public:
    using Checksums = QHash<qint64, QByteArray>;
    using Ready = std::function<void(const Checksums&)>;
    /// A room's pages (as EntityIdToLastModifiedMap::paginate() cuts them) and its entity count.
    using PagesReady = std::function<void(const EntityPageList& pages, qint64 entityCount)>;
    /// Called instead of the answer when a storage read for the request raised.
    using Failed = std::function<void()>;

    /// Page sizes one room keeps, 8: a client asks with one page size (10 unless it names one),
    /// so 8 serve several clients of a room at once, while a peer that asks with ever new sizes
    /// cannot grow the room's entry. A size read for a waiting request stays until it answered.
    static constexpr qsizetype MaxPageSizesPerRoom = 8;
    /// Rows of one storage read, 128: well under a millisecond of SQLite.
    static constexpr qint64 RowsPerRead = 128;

    /// The key that stands for a page size: every size of 1 or less cuts a room into pages of one
    /// entity, so they all share the entry of 1. Larger sizes keep entries of their own even
    /// beyond the room's entity count: those part again as soon as the room grows past them, and
    /// the key must be known without reading the room.
    static qint64 pageSizeKey(qint64 pageSize) { return qMax<qint64>(pageSize, 1); }

    SummaryChecksumMemo(const SummaryChecksumMemo&) = delete;
    SummaryChecksumMemo& operator=(const SummaryChecksumMemo&) = delete;
    virtual ~SummaryChecksumMemo() = default;

    void clear()
    {
        m_rooms.clear();
        for (const std::shared_ptr<Job>& job : m_jobs) {
            job->takeBackAll();
            repin(job.get());
        }
    }
    /// The number of rooms with an entry.
    qint64 size() const { return m_rooms.size(); }
    qint64 bytes() const { return m_rooms.bytes(); }
    void setBound(const StorageCacheBound& bound) { m_rooms.setBound(bound); }
    /// The page sizes that the room keeps, the most recently used first.
    QList<qint64> pageSizes(qint64 roomId) const
    {
        QList<qint64> result;
        if (const Room* room = m_rooms.peek(roomId)) {
            for (const Pages& pages : *room)
                result.append(pages.pageSize);
        }
        return result;
    }
    /// Requests of the asynchronous form not answered yet.
    qsizetype pendingRequestCount() const { return m_jobs.size(); }

protected:
    SummaryChecksumMemo()
        : StepScheduler(RowsPerRead)
        , m_rooms(StorageCacheBound {})
    {
        m_rooms.setShrinker([this](qint64 roomId, Room* room) {
            room->erase(std::remove_if(room->begin(), room->end(),
                            [&](const Pages& pages) {
                                return pages.checksum.isEmpty() && !isRead(roomId, pages.pageSize);
                            }),
                room->end());
            for (Pages& pages : *room) {
                if (!isRead(roomId, pages.pageSize))
                    pages.dropPages();
            }
            return bytesOf(*room);
        });
        m_rooms.setPinned([this](qint64 roomId) { return m_readers.contains(roomId); });
    }

    /// Up to `limit` of the room's entries with ids above `afterId`, in ascending id order, as
    /// the storage holds them now.
    virtual EntityIdToLastModifiedMap entriesAfter(qint64 roomId, qint64 afterId, qint64 limit) = 0;

    /// The raw 20-byte SHA-1 over the page digests of the room's entities, computed before it
    /// returns; a page size below 1 gives one entity per page.
    QByteArray checksum(qint64 roomId, qint64 pageSize)
    {
        qint64 unbounded = std::numeric_limits<qint64>::max();
        QByteArray result;
        advance(roomId, pageSizeKey(pageSize), &unbounded, &result);
        return result;
    }

    /// `ready` gets every room's checksum as it is at that moment, from a later turn of the event
    /// loop, however little there is to compute; `failed` is called instead when a storage read
    /// for it raised; both are dropped when `context` goes first. Waiting requests take their
    /// reads in turn, so one that needs less is answered sooner.
    void checksums(
        const QList<qint64>& roomIds, qint64 pageSize, QObject* context, Ready ready, Failed failed)
    {
        auto job = std::make_shared<Job>();
        job->remaining = roomIds;
        job->ready = std::move(ready);
        enqueue(std::move(job), pageSize, context, std::move(failed));
    }

    /// `ready` gets the room's pages as they are at that moment, from a later turn of the event
    /// loop, read in the same bounded steps and kept like the checksums, so that a change reads
    /// again only what it changed; `failed` and `context` as for checksums(). It takes its reads
    /// in turn with the checksum requests.
    void pages(qint64 roomId, qint64 pageSize, QObject* context, PagesReady ready, Failed failed)
    {
        auto job = std::make_shared<Job>();
        job->remaining = { roomId };
        job->pagesReady = std::move(ready);
        enqueue(std::move(job), pageSize, context, std::move(failed));
    }

    void onInserted(const Entity& entity) { onMoved(entity, Change::Inserted); }
    void onDeleted(const Entity& entity) { onMoved(entity, Change::Deleted); }
    /// An entity that stays in its room keeps its place and changes its page alone; one that
    /// moved leaves one room and enters the other.
    void onUpdated(const Entity& newEntity, const Entity& oldEntity)
    {
        if (newEntity.roomId() != oldEntity.roomId()
            || (newEntity.*entityIdOf)() != (oldEntity.*entityIdOf)()) {
            onDeleted(oldEntity);
            onInserted(newEntity);
            return;
        }
        onMoved(newEntity, Change::InPlace);
    }

    /// The snapshot's side: each room's known checksums, the most recently used rooms and page
    /// sizes first. A room changed since its checksums were last asked for has none to give.
    template <typename Visit> void forEachKnownChecksum(Visit&& visit) const
    {
        m_rooms.forEach([&visit](qint64 roomId, const Room& room) {
            QList<std::pair<qint64, QByteArray>> known;
            for (const Pages& pages : room) {
                if (!pages.checksum.isEmpty())
                    known.append({ pages.pageSize, pages.checksum });
            }
            if (!known.isEmpty())
                visit(roomId, known);
        });
    }
    /// Replaces the memo with checksums whose pages are unknown, the least recently used room
    /// first; of a room given twice the later one counts.
    void restore(const QList<std::pair<qint64, QList<std::pair<qint64, QByteArray>>>>& rooms)
    {
        m_rooms.clear();
        for (auto room = rooms.crbegin(); room != rooms.crend(); ++room) {
            if (m_rooms.contains(room->first))
                continue;
            Room restored;
            for (auto entry = room->second.crbegin(); entry != room->second.crend(); ++entry) {
                Pages pages;
                pages.pageSize = pageSizeKey(entry->first);
                pages.checksum = entry->second;
                pages.hasPages = false;
                remember(room->first, &restored, std::move(pages));
            }
            const qint64 bytes = bytesOf(restored);
            m_rooms.insert(room->first, std::move(restored), bytes);
        }
    }

private:
    bool hasWaitingRequests() const override { return !m_jobs.isEmpty(); }

    /// A read for the first waiting request; then the others' turn: a request that reads a
    /// large room, or many rooms, does not hold back those that need little (each client's own
    /// requests wait for one another on its connection). A storage read that raises fails the
    /// requests that wait on it (from the next turn) and raises on, as does an answer's callback
    /// that raises.
    bool takeStep() override
    {
        const std::shared_ptr<Job> job = m_jobs.constFirst();
        if (!job->context) {
            dropFirstJob();
            return false;
        }
        if (job->hasFailed) {
            dropFirstJob();
            if (job->failed)
                job->failed();
            return false;
        }
        if (job->remaining.isEmpty()) {
            dropFirstJob();
            job->ready(job->done);
            return false;
        }
        const qint64 roomId = job->remaining.constFirst();
        if (mustWait(*job)) {
            m_jobs.move(0, m_jobs.size() - 1);
            return false;
        }
        qint64 rowBudget = rowsPerRead();
        QByteArray computed;
        PageList settled;
        bool isSettled = false;
        try {
            isSettled = advance(
                roomId, job->pageSize, &rowBudget, &computed, job->pagesReady ? &settled : nullptr);
        } catch (...) {
            failReaders(roomId, job->pageSize);
            throw;
        }
        if (isSettled && job->pagesReady) {
            dropFirstJob();
            job->pagesReady(settled.pages, settled.entityCount);
            return true;
        }
        if (isSettled) {
            job->remaining.removeFirst();
            job->done.insert(roomId, computed);
            repin(job.get());
            if (job->remaining.isEmpty())
                return true; // answered next, at the top
        }
        m_jobs.move(0, m_jobs.size() - 1);
        return true;
    }

    enum class Change { Inserted, Deleted, InPlace };

    /// One room cut into pages of one size. Every page but the last holds `pageSize` entries.
    struct Pages
    {
        qint64 pageSize = 1;
        /// The checksum over the digests, when every page is known and none is stale.
        QByteArray checksum;
        /// False for a checksum restored from the snapshot: there are no pages to mend.
        bool hasPages = true;
        QList<qint64> firstIds;
        QList<qint64> lastIds;
        /// 20 bytes per page.
        QByteArray digests;
        qint64 lastPageCount = 0;
        /// Pages whose entries stay but whose times changed, ascending.
        QList<qsizetype> stalePages;
        /// The pages after the known ones are still to be read, from the entries above `cursor`.
        bool reading = true;
        qint64 cursor = std::numeric_limits<qint64>::min();
        /// The page being read, when its entries come in more than one read.
        std::unique_ptr<QCryptographicHash> partial;
        qint64 partialFirstId = 0;
        qint64 partialCount = 0;

        bool isSettled() const { return hasPages && !reading && stalePages.isEmpty(); }
        /// Keeps the checksum alone.
        void dropPages()
        {
            hasPages = false;
            firstIds = {};
            lastIds = {};
            digests = {};
            stalePages = {};
            partial.reset();
            partialCount = 0;
        }
        qsizetype pageCount() const { return firstIds.size(); }
        /// Forgets the pages from `page` on; they are read again from there.
        void truncate(qsizetype page)
        {
            page = qBound<qsizetype>(0, page, pageCount());
            const qsizetype kept = page;
            firstIds.resize(kept);
            lastIds.resize(kept);
            digests.resize(20 * kept);
            stalePages.removeIf([kept](qsizetype stale) { return stale >= kept; });
            lastPageCount = kept > 0 ? pageSize : 0;
            reading = true;
            cursor = kept > 0 ? lastIds.constLast() : std::numeric_limits<qint64>::min();
            partial.reset();
            partialCount = 0;
        }
    };
    /// A room's page sizes, the most recently used first.
    using Room = std::vector<Pages>;

    struct Job
    {
        QPointer<QObject> context;
        qint64 pageSize = 1;
        QList<qint64> remaining;
        Checksums done;
        Ready ready;
        /// Set instead of `ready` for the pages of the one room in `remaining`.
        PagesReady pagesReady;
        Failed failed;
        /// A read for it raised: it gets `failed` in its next turn.
        bool hasFailed = false;
        /// The order the requests came in: above the byte bound the first one reads on alone.
        quint64 sequence = 0;
        /// The room whose pages of `pageSize` it reads now, and so keeps from being given up.
        std::optional<qint64> readRoomId;

        void takeBack(qint64 roomId)
        {
            if (done.remove(roomId))
                remaining.append(roomId);
        }
        void takeBackAll()
        {
            remaining.append(done.keys());
            done.clear();
        }
    };

    static qint64 bytesOf(const Room& room)
    {
        qint64 bytes = 128;
        for (const Pages& pages : room)
            bytes += 192 + 36 * pages.pageCount() + 8 * pages.stalePages.size();
        return bytes;
    }

    /// Makes the page size the most recently used one of the room, replacing what it held for the
    /// same size and forgetting the least recently used ones beyond the bound.
    Pages* remember(qint64 roomId, Room* room, Pages pages)
    {
        const qint64 key = pages.pageSize;
        room->erase(std::remove_if(room->begin(), room->end(),
                        [key](const Pages& kept) { return kept.pageSize == key; }),
            room->end());
        room->insert(room->begin(), std::move(pages));
        keepPageSizeBound(roomId, room);
        return &room->front();
    }

    /// Forgets the least recently used page sizes beyond the bound, but for the most recently
    /// used one and those read for a waiting request.
    void keepPageSizeBound(qint64 roomId, Room* room) const
    {
        for (auto it = room->end(); static_cast<qsizetype>(room->size()) > MaxPageSizesPerRoom
             && it != room->begin() + 1;) {
            --it;
            if (!isRead(roomId, it->pageSize))
                it = room->erase(it);
        }
    }

    struct PageList
    {
        EntityPageList pages;
        qint64 entityCount = 0;
    };

    static PageList pageListOf(const Pages& pages)
    {
        PageList list;
        list.pages.reserve(pages.pageCount());
        for (qsizetype page = 0; page < pages.pageCount(); ++page)
            list.pages.append(EntityPage(
                pages.firstIds.at(page), pages.lastIds.at(page), pages.digests.mid(20 * page, 20)));
        if (pages.pageCount() > 0)
            list.entityCount = (pages.pageCount() - 1) * pages.pageSize + pages.lastPageCount;
        return list;
    }

    /// The room's pages of the size; null for none, or for no room.
    template <typename RoomType> static auto findPages(RoomType* room, qint64 pageSize)
    {
        decltype(&room->front()) found = nullptr;
        if (room) {
            const auto kept = std::find_if(room->begin(), room->end(),
                [pageSize](const Pages& pages) { return pages.pageSize == pageSize; });
            if (kept != room->end())
                found = &*kept;
        }
        return found;
    }

    /// Works on the room's pages of the size until they are settled or `rowBudget` is spent;
    /// true, with the checksum, once settled, and with the pages too when `settled` is given.
    bool advance(qint64 roomId, qint64 pageSize, qint64* rowBudget, QByteArray* checksum,
        PageList* settled = nullptr)
    {
        Room* room = m_rooms.find(roomId);
        if (!room) {
            room = m_rooms.insert(roomId, Room(), bytesOf(Room()));
        }
        Pages* pages = findPages(room, pageSize);
        if (!pages) {
            Pages fresh;
            fresh.pageSize = pageSize;
            pages = remember(roomId, room, std::move(fresh));
        } else if (pages != &room->front()) {
            Pages moved = std::move(*pages);
            pages = remember(roomId, room, std::move(moved));
        }
        if (settled && !pages->hasPages) {
            // Known by its checksum alone (restored, or its pages given up for memory): the
            // pages are read afresh.
            pages->checksum.clear();
        }
        if (pages->checksum.isEmpty()) {
            if (!pages->hasPages) {
                // A change drops a restored entry; an entry without pages is read afresh.
                pages->hasPages = true;
                pages->truncate(0);
            }
            work(roomId, pages, rowBudget);
            if (pages->isSettled()) {
                pages->checksum
                    = QCryptographicHash::hash(pages->digests, QCryptographicHash::Sha1);
                // Before the bound is applied, which may give up these very pages.
                if (settled)
                    *settled = pageListOf(*pages);
            }
        } else if (settled) {
            *settled = pageListOf(*pages);
        }
        // Also when only the order of its sizes changed, which may have let one go.
        m_rooms.setBytes(roomId, bytesOf(*room));
        if (pages->checksum.isEmpty())
            return false;
        *checksum = pages->checksum;
        return true;
    }

    void work(qint64 roomId, Pages* pages, qint64* rowBudget)
    {
        while (!pages->stalePages.isEmpty() && *rowBudget > 0) {
            const qsizetype page = pages->stalePages.constFirst();
            const bool isLast = page == pages->pageCount() - 1;
            const qint64 count = isLast && !pages->reading ? pages->lastPageCount : pages->pageSize;
            // Still stale until read: a read that raises leaves it to be read again.
            const EntityIdToLastModifiedMap entries
                = entriesAfter(roomId, pages->firstIds.at(page) - 1, count);
            pages->stalePages.removeFirst();
            *rowBudget -= entries.size();
            if (entries.size() != count || entries.firstKey() != pages->firstIds.at(page)
                || entries.lastKey() != pages->lastIds.at(page)) {
                // The page is not what the notices made of it; read on from there.
                pages->truncate(page);
                break;
            }
            QCryptographicHash hash(QCryptographicHash::Sha1);
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                EntityIdToLastModifiedMap::addToPageDigest(&hash, it.key(), it.value());
            pages->digests.replace(20 * page, 20, hash.result());
        }
        while (pages->reading && *rowBudget > 0) {
            const qint64 limit = qMin(rowsPerRead(), *rowBudget);
            const EntityIdToLastModifiedMap entries = entriesAfter(roomId, pages->cursor, limit);
            *rowBudget -= entries.size();
            for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                if (!pages->partial) {
                    pages->partial = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha1);
                    pages->partialFirstId = it.key();
                    pages->partialCount = 0;
                }
                EntityIdToLastModifiedMap::addToPageDigest(
                    pages->partial.get(), it.key(), it.value());
                ++pages->partialCount;
                pages->cursor = it.key();
                if (pages->partialCount == pages->pageSize)
                    closePartialPage(pages);
            }
            if (entries.size() < limit) {
                if (pages->partial)
                    closePartialPage(pages);
                pages->reading = false;
            }
        }
    }

    static void closePartialPage(Pages* pages)
    {
        pages->firstIds.append(pages->partialFirstId);
        pages->lastIds.append(pages->cursor);
        pages->digests.append(pages->partial->result());
        pages->lastPageCount = pages->partialCount;
        pages->partial.reset();
        pages->partialCount = 0;
    }

    void onMoved(const Entity& entity, Change change)
    {
        const qint64 roomId = entity.roomId();
        for (const std::shared_ptr<Job>& job : m_jobs) {
            job->takeBack(roomId);
            repin(job.get());
        }
        Room* room = m_rooms.peek(roomId);
        if (!room)
            return;
        const qint64 id = (entity.*entityIdOf)();
        room->erase(std::remove_if(room->begin(), room->end(),
                        [&](Pages& pages) { return !mend(&pages, id, change, rowsPerRead()); }),
            room->end());
        m_rooms.setBytes(roomId, bytesOf(*room));
    }

    /// Marks what the change makes stale; false when the entry must go.
    static bool mend(Pages* pages, qint64 id, Change change, qint64 rowsPerRead)
    {
        pages->checksum.clear();
        if (!pages->hasPages)
            return false;
        if (pages->reading && id > pages->cursor)
            return true; // still to be read
        if (pages->partial && id >= pages->partialFirstId) {
            // Within the page being read: read it again.
            pages->cursor = pages->partialFirstId - 1;
            pages->partial.reset();
            pages->partialCount = 0;
            return true;
        }
        const auto after = std::upper_bound(pages->firstIds.cbegin(), pages->firstIds.cend(), id);
        const qsizetype page = (after - pages->firstIds.cbegin()) - 1;
        const bool withinPage = page >= 0 && id <= pages->lastIds.at(page);
        if (change == Change::InPlace && withinPage) {
            // Large pages are read again in steps like the room's tail, not in one read.
            if (pages->pageSize > rowsPerRead) {
                pages->truncate(page);
            } else if (!pages->stalePages.contains(page)) {
                pages->stalePages.insert(
                    std::lower_bound(pages->stalePages.begin(), pages->stalePages.end(), page),
                    page);
            }
            return true;
        }
        if (change == Change::Deleted && !withinPage)
            return true; // not an entity of the room as the pages know it
        // Every entity from here on takes another place. An entity between two pages begins the
        // later one, or joins the last page while that has room; past a full last page a new
        // page begins and every known page stays.
        const bool joinsLastPage
            = page == pages->pageCount() - 1 && pages->lastPageCount < pages->pageSize;
        pages->truncate(withinPage || joinsLastPage ? page : page + 1);
        return true;
    }

    void enqueue(std::shared_ptr<Job> job, qint64 pageSize, QObject* context, Failed failed)
    {
        job->context = context;
        job->pageSize = pageSizeKey(pageSize);
        job->failed = std::move(failed);
        job->sequence = m_nextSequence++;
        repin(job.get());
        m_jobs.append(std::move(job));
        scheduleTurn();
    }

    void dropFirstJob()
    {
        const std::shared_ptr<Job> job = m_jobs.takeFirst();
        job->remaining.clear();
        repin(job.get());
    }

    /// Whether the room's pages of the size are read for a waiting request.
    bool isRead(qint64 roomId, qint64 pageSize) const
    {
        const auto room = m_readers.constFind(roomId);
        return room != m_readers.cend() && room->contains(pageSize);
    }

    /// Keeps what the request reads now (its first room) from being given up, and lets go of
    /// what it read before; a room let go of by its last reader is brought back within the
    /// bounds.
    void repin(Job* job)
    {
        const std::optional<qint64> roomId = job->remaining.isEmpty() || job->hasFailed
            ? std::nullopt
            : std::optional<qint64>(job->remaining.constFirst());
        if (roomId == job->readRoomId)
            return;
        const std::optional<qint64> previous = job->readRoomId;
        job->readRoomId = roomId;
        if (roomId)
            ++m_readers[*roomId][job->pageSize];
        if (!previous)
            return;
        const auto room = m_readers.find(*previous);
        const auto readers = room->find(job->pageSize);
        if (--*readers > 0)
            return;
        room->erase(readers);
        if (room->isEmpty())
            m_readers.erase(room);
        if (Room* kept = m_rooms.peek(*previous)) {
            keepPageSizeBound(*previous, kept);
            m_rooms.setBytes(*previous, bytesOf(*kept));
        }
    }

    /// A read of the room's pages of the size raised: every request that waits on it fails.
    void failReaders(qint64 roomId, qint64 pageSize)
    {
        for (const std::shared_ptr<Job>& job : m_jobs) {
            if (job->readRoomId == roomId && job->pageSize == pageSize) {
                job->hasFailed = true;
                repin(job.get());
            }
        }
    }

    /// Above the byte bound a request that would read waits for the oldest one to answer,
    /// unless it is that one.
    bool mustWait(const Job& job) const
    {
        if (m_rooms.bytes() <= m_rooms.bound().maxBytes)
            return false;
        if (const Pages* pages
            = findPages(m_rooms.peek(job.remaining.constFirst()), job.pageSize)) {
            if (!pages->checksum.isEmpty() && (pages->hasPages || !job.pagesReady))
                return false;
        }
        for (const std::shared_ptr<Job>& other : m_jobs) {
            if (other->sequence < job.sequence)
                return true;
        }
        return false;
    }

    LruCache<qint64, Room> m_rooms;
    QList<std::shared_ptr<Job>> m_jobs;
    /// Room id to page size to the number of waiting requests that read it now.
    QHash<qint64, QHash<qint64, int>> m_readers;
    quint64 m_nextSequence = 0;
};

} // namespace storage_cache_impl
