// Reads through the storage cache against the same reads of the storage alone, on one real
// database file, and the memory the whole-table caches hold once loaded.
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "storage/src/RoomDao.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "storage_cache/src/StorageCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr qint64 kUserCount = 1000;
constexpr qint64 kRoomCount = 1000;
constexpr qint64 kRoomsPerUser = 100;
constexpr qint64 kMessageRoomCount = 100;
constexpr qint64 kMessagesPerRoom = 200;
constexpr int kNewestCount = 50;
constexpr qint64 kSummaryUserCount = 20;
// Members of every tenth room, so each summary user reads ten of the rooms that have messages.
constexpr qint64 kRoomStride = kRoomCount / kRoomsPerUser;
constexpr qint64 kBaseUtcMillis = 1700000000000;

const QString kText = QStringLiteral("A message of about the usual length, with a few words more.");

/// The first pass's transaction commits on a zero timer; let it run.
void commitPass()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

/// The rooms that `userId` belongs to.
qint64 memberRoomId(qint64 userId, qint64 index)
{
    return 1 + (userId + index * kRoomStride) % kRoomCount;
}

/// 1,000 users, 1,000 rooms, 100,000 memberships and 20,000 messages in the first 100 rooms,
/// written in one pass and so one transaction, built once per process. The cache wraps the
/// same storage object, so the storage-alone reads go to the very connection the cache uses.
struct BenchData
{
    QTemporaryDir dir;
    QString filePathName = dir.filePath(QStringLiteral("bench.db"));
    StorageImpl* storage = nullptr;
    std::unique_ptr<StorageCache> cache;

    BenchData()
    {
        auto owned = std::make_unique<StorageImpl>(filePathName, nullptr);
        for (qint64 userId = 1; userId <= kUserCount; ++userId) {
            owned->userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
                QStringLiteral("not-a-real-hash"), UserStatus::Active, false, UserProperties(),
                kBaseUtcMillis, kBaseUtcMillis));
        }
        for (qint64 roomId = 1; roomId <= kRoomCount; ++roomId) {
            owned->roomDao()->insertOrReplaceRoom(
                Room(roomId, RoomType::Public, QStringLiteral("room%1").arg(roomId),
                    RoomProperties(), kBaseUtcMillis, kBaseUtcMillis));
        }
        for (qint64 userId = 1; userId <= kUserCount; ++userId) {
            for (qint64 index = 0; index < kRoomsPerUser; ++index) {
                owned->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
                    UserToRoomRelation(
                        userId, memberRoomId(userId, index), UserToRoomRelationProperties()));
            }
        }
        qint64 id = 0;
        for (qint64 round = 0; round < kMessagesPerRoom; ++round) {
            for (qint64 roomId = 1; roomId <= kMessageRoomCount; ++roomId) {
                ++id;
                TextMessage message(id, 1 + id % kUserCount, roomId, 0, TextMessageType::Regular,
                    TextMarkupType::TextPlain, kText, TextMessageProperties(), kBaseUtcMillis + id,
                    kBaseUtcMillis + id);
                // Half of every room read by the summary users, so the summaries are not
                // simply every message.
                if (round % 2 == 0) {
                    for (qint64 userId = 1; userId <= kSummaryUserCount; ++userId) {
                        message.properties().textMessageReadTimestamps().insert(
                            userId, kBaseUtcMillis + id);
                    }
                }
                owned->textMessageDao()->insertTextMessage(message);
            }
        }
        commitPass();
        storage = owned.get();
        cache.reset(StorageCache::createImpl(owned.release(), nullptr));
    }
};

std::unique_ptr<BenchData> g_data;

BenchData* data()
{
    if (!g_data) {
        g_data = std::make_unique<BenchData>();
    }
    return g_data.get();
}

TextMessageDao* textMessageDao(bool cached)
{
    return cached ? data()->cache->textMessageDao() : data()->storage->textMessageDao();
}

int newestOfEveryRoom(TextMessageDao* dao)
{
    int rows = 0;
    for (qint64 roomId = 1; roomId <= kMessageRoomCount; ++roomId) {
        const TextMessageSet newest = dao->selectLatestTextMessagesInRoom(roomId, 0, kNewestCount);
        rows += static_cast<int>(newest.size());
        benchmark::DoNotOptimize(newest);
    }
    return rows;
}

/// One item is one room's newest 50 messages.
void newestFiftyOfHundredRooms(benchmark::State& state)
{
    TextMessageDao* dao = textMessageDao(state.range(0) != 0);
    // The first round fills whatever the cache keeps; the timed rounds are hits.
    newestOfEveryRoom(dao);
    for (auto _ : state) {
        if (newestOfEveryRoom(dao) != kMessageRoomCount * kNewestCount) {
            state.SkipWithError("wrong page size");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessageRoomCount);
}
BENCHMARK(newestFiftyOfHundredRooms)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

int unreadOfEverySummaryUser(TextMessageDao* dao)
{
    int unread = 0;
    for (qint64 userId = 1; userId <= kSummaryUserCount; ++userId) {
        const UnreadTextMessagesSummary summary = dao->unreadTextMessagesSummaryByUserId(userId);
        unread += summary.unreadTextMessagesTotalCount();
        benchmark::DoNotOptimize(summary);
    }
    return unread;
}

/// One item is one user's unread summary, over the user's 100 rooms.
void unreadSummaries(benchmark::State& state)
{
    TextMessageDao* dao = textMessageDao(state.range(0) != 0);
    // Every summary user has half of ten rooms of 200 messages unread, unless the rules of the
    // summary leave some out: the count is shown and must stay put.
    const int expected = unreadOfEverySummaryUser(dao);
    if (expected == 0) {
        state.SkipWithError("no unread messages");
        return;
    }
    for (auto _ : state) {
        if (unreadOfEverySummaryUser(dao) != expected) {
            state.SkipWithError("unread count changed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSummaryUserCount);
    state.counters["unread"] = double(expected);
}
BENCHMARK(unreadSummaries)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

/// One item is one change of a membership's pinned flag through the cache followed by the
/// user's unread summary, as a client that pins and unpins a room and shows the counts.
void pinToggleThenUnreadSummary(benchmark::State& state)
{
    BenchData* bench = data();
    const qint64 userId = 1;
    const qint64 roomId = memberRoomId(userId, 0);
    UserToRoomRelationDao* memberships = bench->cache->userToRoomRelationDao();
    TextMessageDao* dao = bench->cache->textMessageDao();
    // The first write loads the membership table, the first ask the user's summary; the timed
    // rounds start from there.
    memberships->insertOrReplaceUserToRoomRelation(
        UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
    const int expected
        = dao->unreadTextMessagesSummaryByUserId(userId).unreadTextMessagesTotalCount();
    bool pinned = false;
    for (auto _ : state) {
        pinned = !pinned;
        UserToRoomRelationProperties properties;
        properties.setIsPinned(pinned);
        memberships->insertOrReplaceUserToRoomRelation(
            UserToRoomRelation(userId, roomId, properties));
        const UnreadTextMessagesSummary summary = dao->unreadTextMessagesSummaryByUserId(userId);
        if (summary.unreadTextMessagesTotalCount() != expected) {
            state.SkipWithError("unread count changed");
            break;
        }
        benchmark::DoNotOptimize(summary);
    }
    commitPass();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(pinToggleThenUnreadSummary)->UseRealTime()->Unit(benchmark::kMicrosecond);

qint64 idToLastModifiedOfEveryRoom(TextMessageDao* dao)
{
    qint64 entries = 0;
    for (qint64 roomId = 1; roomId <= kMessageRoomCount; ++roomId) {
        const EntityIdToLastModifiedMap map = dao->textMessageIdToLastModifiedMap(roomId);
        entries += map.size();
        benchmark::DoNotOptimize(map);
    }
    return entries;
}

/// One item is one room's whole id-to-last-modified map of 200 entries.
void idToLastModifiedMaps(benchmark::State& state)
{
    TextMessageDao* dao = textMessageDao(state.range(0) != 0);
    idToLastModifiedOfEveryRoom(dao);
    for (auto _ : state) {
        if (idToLastModifiedOfEveryRoom(dao) != kMessageRoomCount * kMessagesPerRoom) {
            state.SkipWithError("wrong map size");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessageRoomCount);
}
BENCHMARK(idToLastModifiedMaps)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

/// What a lost pass costs afterwards: the cache forgets everything it holds, and the whole
/// tables and the newest messages of every room with messages are read again.
void rereadAfterALostPass(benchmark::State& state)
{
    StorageCache* cache = data()->cache.get();
    const auto readAll = [cache] {
        return cache->userDao()->selectAllUsers().users().size()
            + cache->roomDao()->selectAllRooms().rooms().size()
            + cache->userToRoomRelationDao()->selectAllUserToRoomRelations().size()
            + newestOfEveryRoom(cache->textMessageDao());
    };
    const qint64 expected = readAll();
    for (auto _ : state) {
        cache->clearCache();
        if (readAll() != expected) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    state.counters["rows"] = double(expected);
}
BENCHMARK(rereadAfterALostPass)->UseRealTime()->Unit(benchmark::kMillisecond);

/// Resident bytes of the process, from the kernel's own count of pages.
qint64 residentBytes()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    QTextStream stream(&file);
    qint64 sizePages = 0;
    qint64 residentPages = 0;
    stream >> sizePages >> residentPages;
    return residentPages * sysconf(_SC_PAGESIZE);
}

/// Bytes handed out by malloc and not yet freed: finer than pages, and blind to freed memory
/// the allocator keeps.
qint64 allocatedBytes() { return static_cast<qint64>(mallinfo2().uordblks); }

/// The users, rooms and memberships tables loaded into a fresh cache over their own storage on
/// the same file. The storage reads them once before, so its page cache and prepared
/// statements are already grown and only the cache's own copies are counted.
void wholeTableCacheMemory(benchmark::State& state)
{
    const QString filePathName = data()->filePathName;
    qint64 rssGrowth = 0;
    qint64 heapGrowth = 0;
    qint64 loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<StorageImpl>(filePathName, nullptr);
        {
            const qint64 warm = storage->userDao()->selectAllUsers().users().size()
                + storage->roomDao()->selectAllRooms().rooms().size()
                + storage->userToRoomRelationDao()->selectAllUserToRoomRelations().size();
            benchmark::DoNotOptimize(warm);
        }
        std::unique_ptr<StorageCache> cache(StorageCache::createImpl(storage.release(), nullptr));
        malloc_trim(0);
        const qint64 rssBefore = residentBytes();
        const qint64 heapBefore = allocatedBytes();
        state.ResumeTiming();
        // Only the copies the caches keep survive this block.
        {
            loaded = cache->userDao()->selectAllUsers().users().size()
                + cache->roomDao()->selectAllRooms().rooms().size()
                + cache->userToRoomRelationDao()->selectAllUserToRoomRelations().size();
        }
        state.PauseTiming();
        malloc_trim(0);
        rssGrowth = residentBytes() - rssBefore;
        heapGrowth = allocatedBytes() - heapBefore;
        cache.reset();
        state.ResumeTiming();
    }
    if (loaded != kUserCount + kRoomCount + kUserCount * kRoomsPerUser) {
        state.SkipWithError("wrong row count");
        return;
    }
    state.counters["rssGrowthBytes"] = double(rssGrowth);
    state.counters["heapGrowthBytes"] = double(heapGrowth);
    state.counters["rows"] = double(loaded);
}
BENCHMARK(wholeTableCacheMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Each pass's transaction commits on a timer, which needs the application object.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_data.reset();
    return 0;
}
