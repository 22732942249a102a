// The storage cache over a long history (a storage directory made by orlimo_history, named by
// ORLIMO_HISTORY_DIR): summary checksums of the first user's rooms the first time and after one
// new message, of every room at once with the longest gap of the event loop meanwhile, the
// memory once every room was used through every per-room cache, and the stop and start with a
// full snapshot. One pass each, in this order, over a copy-free run on the directory itself (the
// snapshot row it leaves is what a stopped server leaves).
#include "foundation/system_info_kit/src/RamInfo.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/RoomDao.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "storage_cache/src/StorageCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

double residentMegabytes()
{
    return double(RamInfo::fetch().currentProcessRamUseInBytes()) / (1024.0 * 1024.0);
}

QString databasePath()
{
    return QDir(qEnvironmentVariable("ORLIMO_HISTORY_DIR"))
        .filePath(QStringLiteral("orlimo_server_database_v9.db"));
}

struct Timed
{
    double millis = 0;
    double longestGapMillis = 0;
};

/// The asynchronous checksums of the rooms, waited for on the event loop, with the longest time
/// between two turns of the loop while they were computed.
Timed summaryChecksums(StorageCache* cache, const QList<qint64>& roomIds, int pageSize)
{
    // The pass's commit of what came before (a start's deleted snapshot row, a new message) is
    // the storage's and goes first, outside the figures.
    {
        QEventLoop flush;
        QTimer::singleShot(0, &flush, &QEventLoop::quit);
        flush.exec();
    }
    Timed timed;
    QEventLoop loop;
    QElapsedTimer total;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        timed.longestGapMillis = qMax(timed.longestGapMillis, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    total.start();
    sinceTick.start();
    ticker.start();
    cache->textMessageDao()->textMessageSummaryChecksums(
        roomIds, pageSize, &loop,
        [&](const QHash<qint64, QByteArray>& checksums) {
            benchmark::DoNotOptimize(checksums.size());
            loop.quit();
        },
        [&] { loop.quit(); });
    loop.exec();
    timed.millis = total.nsecsElapsed() / 1e6;
    return timed;
}

void BM_HistorySync(benchmark::State& state)
{
    if (!QFile::exists(databasePath())) {
        state.SkipWithError("ORLIMO_HISTORY_DIR holds no database");
        return;
    }
    for (auto _ : state) {
        const double rssEmpty = residentMegabytes();
        auto* storage = new StorageImpl(databasePath(), nullptr);
        std::unique_ptr<StorageCache> cache(StorageCache::createImpl(storage, nullptr));
        // Cold: what an earlier run's snapshot restored is not what is measured first.
        cache->clearCache();

        const FlatSet<qint64> userIds = cache->userDao()->selectAllUsers().userIds();
        const qint64 firstUser = userIds.list().constFirst();
        const QList<qint64> firstUserRooms = cache->userToRoomRelationDao()
                                                 ->selectUserToRoomRelationsByUserId(firstUser)
                                                 .roomIds()
                                                 .list();
        const QList<qint64> allRooms = cache->roomDao()->selectAllRooms().roomIds().list();

        // The storage's own whole-room computation, as every request made it before.
        QElapsedTimer old;
        old.start();
        for (const qint64 roomId : firstUserRooms)
            benchmark::DoNotOptimize(
                storage->textMessageDao()->textMessageSummaryChecksum(roomId, 10));
        state.counters["old_first50_ms"] = old.nsecsElapsed() / 1e6;

        const Timed first = summaryChecksums(cache.get(), firstUserRooms, 10);
        state.counters["first50_ms"] = first.millis;
        state.counters["first50_gap_ms"] = first.longestGapMillis;
        const Timed again = summaryChecksums(cache.get(), firstUserRooms, 10);
        state.counters["again50_ms"] = again.millis;

        // One new message in the largest room, as the engine writes it.
        TextMessageDao* textMessages = cache->textMessageDao();
        const qint64 bigRoom = firstUserRooms.constFirst();
        const qint64 id = textMessages->nextTextMessageId();
        textMessages->insertTextMessage(TextMessage(id, firstUser, bigRoom, 0,
            TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("new"),
            TextMessageProperties(), 4'000'000'000'000, 4'000'000'000'000));
        // The room's pages are known since the first computation: the change costs its page.
        QElapsedTimer oneRoom;
        oneRoom.start();
        benchmark::DoNotOptimize(textMessages->textMessageSummaryChecksum(bigRoom, 10));
        state.counters["after_new_big_room_ms"] = oneRoom.nsecsElapsed() / 1e6;
        textMessages->insertTextMessage(TextMessage(id + 1, firstUser, bigRoom, 0,
            TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("new"),
            TextMessageProperties(), 4'000'000'000'000, 4'000'000'000'000));
        const Timed afterNew = summaryChecksums(cache.get(), firstUserRooms, 10);
        state.counters["after_new_ms"] = afterNew.millis;
        textMessages->deleteTextMessageByTextMessageId(id + 1);
        textMessages->deleteTextMessageByTextMessageId(id);

        const Timed all = summaryChecksums(cache.get(), allRooms, 10);
        state.counters["all2000_ms"] = all.millis;
        state.counters["all2000_gap_ms"] = all.longestGapMillis;

        // Every room through every per-room cache.
        QElapsedTimer touching;
        touching.start();
        for (const qint64 roomId : allRooms) {
            benchmark::DoNotOptimize(textMessages->textMessageIdToLastModifiedMap(roomId).size());
            benchmark::DoNotOptimize(textMessages->discussionChartByRoomId(roomId).roomId());
            benchmark::DoNotOptimize(
                textMessages->selectUserIdsWhoCreatedTextMessagesInRoom(roomId).size());
            benchmark::DoNotOptimize(
                cache->attachmentDao()->attachmentIdToLastModifiedMap(roomId).size());
        }
        state.counters["touch_all_ms"] = touching.nsecsElapsed() / 1e6;
        state.counters["rss_empty_mb"] = rssEmpty;
        state.counters["rss_touched_mb"] = residentMegabytes();

        QElapsedTimer stop;
        stop.start();
        cache.reset();
        state.counters["stop_ms"] = stop.nsecsElapsed() / 1e6;
        QElapsedTimer start;
        start.start();
        cache.reset(StorageCache::createImpl(new StorageImpl(databasePath(), nullptr), nullptr));
        state.counters["start_ms"] = start.nsecsElapsed() / 1e6;
        state.counters["rss_after_start_mb"] = residentMegabytes();
        const Timed restored = summaryChecksums(cache.get(), firstUserRooms, 10);
        state.counters["restored50_ms"] = restored.millis;
        cache.reset();
    }
}
BENCHMARK(BM_HistorySync)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
