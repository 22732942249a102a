// What the requests that read a room's history cost the main thread over a history made by
// orlimo_history: a page of 50 with its comment counts in a large room, an id range of the same
// room, the messages-since bundle of the first user's 50 rooms and that user's users-to-rooms
// chart. Each "First" case runs once right after the storage, its cache and the engine were
// started on the directory; its "Again" twin then runs on the warm caches. The "WholeRoom" cases
// compute the same values from the room's whole chart and map, as the answers were computed
// before. Run each First case in a process of its own (--benchmark_filter) for a start each.
#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/src/impl/EngineImpl.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"
#include "permissions/src/UsersToRoomsChartBuilder.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/DataFrame.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/StorageImpl.h"
#include "storage_cache/src/StorageCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

constexpr int kPage = 50;
constexpr int kBundleLimit = 1000;
constexpr qint64 kRangeWidth = 5000;

struct History
{
    Engine* engine = nullptr;
    qint64 largeRoomId = 1;
    qint64 firstUserId = 0;
    qint64 maxTextMessageId = 0;
    QString databasePath;

    History()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        const QString dir
            = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ORLIMO_HISTORY_DIR"));
        if (dir.isEmpty()) {
            std::fprintf(stderr, "Set ORLIMO_HISTORY_DIR to a directory made by orlimo_history\n");
            std::exit(2);
        }
        databasePath = QDir(dir).filePath(QStringLiteral("orlimo_server_database_v9.db"));
        auto* storage = new StorageImpl(databasePath, nullptr);
        engine = new engine_impl::EngineImpl(StorageCache::createImpl(storage, nullptr), nullptr);
        // The whole tables of users, rooms and memberships are in memory before any request of a
        // running server (its logins load them), so they are loaded here before the clock runs.
        engine->userEngine()->allUsers();
        engine->roomEngine()->allRooms();
        firstUserId = engine->userEngine()->findUserByUserName(QStringLiteral("load-0")).userId();
        engine->userToRoomRelationEngine()->roomIdsByUserId(firstUserId);
        maxTextMessageId
            = engine->textMessageEngine()->lastTextMessageByRoomId(largeRoomId).textMessageId();
    }
};

History& history()
{
    static History* instance = new History;
    return *instance;
}

void firstPage(benchmark::State& state, bool wholeRoom)
{
    TextMessageEngine* textMessages = history().engine->textMessageEngine();
    const qint64 roomId = history().largeRoomId;
    for (auto _ : state) {
        const TextMessageSet page = textMessages->previousTextMessagesInRoom(
            roomId, 0, std::numeric_limits<qint64>::max(), kPage);
        for (const TextMessage& textMessage : page)
            history().engine->attachmentEngine()->attachmentsByTextMessageId(
                textMessage.textMessageId());
        QMap<qint64, qint32> counts;
        if (wholeRoom) {
            const DiscussionChart chart = textMessages->discussionChartByRoomId(roomId);
            for (const TextMessage& textMessage : page)
                counts.insert(textMessage.textMessageId(),
                    qint32(chart.childrenTextMessageIds(textMessage.textMessageId()).size()));
        } else {
            counts = textMessages->commentCountsByTextMessageIds(roomId, page.textMessageIds());
        }
        benchmark::DoNotOptimize(counts);
    }
}

void idRange(benchmark::State& state, bool wholeRoom)
{
    TextMessageEngine* textMessages = history().engine->textMessageEngine();
    const qint64 roomId = history().largeRoomId;
    const qint64 max = history().maxTextMessageId;
    const EntityIdRange range(max - kRangeWidth * 2, max - kRangeWidth);
    qint64 entries = 0;
    for (auto _ : state) {
        const EntityIdToLastModifiedMap map = wholeRoom
            ? textMessages->textMessageIdToLastModifiedMap(roomId).submap(range)
            : textMessages->textMessageIdToLastModifiedMap(roomId, range);
        entries = map.size();
        benchmark::DoNotOptimize(map);
    }
    state.counters["entries"] = double(entries);
}

void bundle(benchmark::State& state, bool wholeRoom)
{
    Engine* engine = history().engine;
    TextMessageEngine* textMessages = engine->textMessageEngine();
    const FlatSet<qint64> roomIds
        = engine->userToRoomRelationEngine()->roomIdsByUserId(history().firstUserId);
    // Every room is asked for what came since the server's last N messages (the argument): a
    // client that was away for a while.
    const qint64 minId = history().maxTextMessageId - state.range(0);
    qint64 messages = 0;
    for (auto _ : state) {
        TextMessageSet collected;
        for (const qint64 roomId : roomIds) {
            if (collected.size() >= kBundleLimit)
                break;
            if (wholeRoom) {
                const DiscussionChart chart = textMessages->discussionChartByRoomId(roomId);
                const QMap<qint64, qint64>& ids = chart.textMessageIdToCreatedUtcMillisMap();
                for (auto it = ids.lowerBound(minId);
                     it != ids.cend() && collected.size() < kBundleLimit; ++it) {
                    collected.insert(textMessages->findTextMessageByTextMessageId(it.key()));
                    engine->attachmentEngine()->attachmentsByTextMessageId(it.key());
                }
            } else {
                for (const TextMessage& textMessage :
                    textMessages->textMessagesInRoomFromTextMessageId(
                        roomId, minId, int(kBundleLimit - collected.size()))) {
                    collected.insert(textMessage);
                    engine->attachmentEngine()->attachmentsByTextMessageId(
                        textMessage.textMessageId());
                }
            }
        }
        messages = collected.size();
        benchmark::DoNotOptimize(collected);
    }
    state.counters["rooms"] = double(roomIds.size());
    state.counters["messages"] = double(messages);
}

void usersToRoomsChart(benchmark::State& state)
{
    Engine* engine = history().engine;
    const qint64 userId = history().firstUserId;
    qint64 users = 0;
    for (auto _ : state) {
        const UsersToRoomsChart chart = UsersToRoomsChartBuilder(userId, engine).buildMasterChart();
        users = chart.userIdToLastModifiedPairs().size();
        benchmark::DoNotOptimize(chart);
    }
    state.counters["users"] = double(users);
}

void roomAuthors(benchmark::State& state)
{
    Engine* engine = history().engine;
    const FlatSet<qint64> roomIds
        = engine->userToRoomRelationEngine()->roomIdsByUserId(history().firstUserId);
    qint64 authors = 0;
    for (auto _ : state) {
        authors = 0;
        for (const qint64 roomId : roomIds)
            authors
                += engine->textMessageEngine()->userIdsWhoCreatedTextMessagesInRoom(roomId).size();
    }
    state.counters["rooms"] = double(roomIds.size());
    state.counters["authors"] = double(authors);
}

// Runs turns of the event loop until the flag is set; the longest turn is what the main thread
// was kept from everyone else. Returns the number of turns.
qint64 runTurnsUntil(const bool& isAnswered, qint64* longestTurnNanos)
{
    qint64 turns = 0;
    while (!isAnswered) {
        QElapsedTimer turn;
        turn.start();
        QCoreApplication::processEvents();
        *longestTurnNanos = std::max(*longestTurnNanos, turn.nsecsElapsed());
        ++turns;
    }
    return turns;
}

// An id range as wide as the large room, as a client asks on its first synchronisation of it:
// the answer's bound of entries (one past it, to see that the range goes on) read in bounded
// steps over turns of the event loop as the handlers read it, or in one go as before, or the
// whole range read and then cut, as before that. The longest turn is what the main thread was
// kept from everyone else.
enum class WideRange { Stepped, OneGo, Whole };

void roomWideRange(benchmark::State& state, WideRange read)
{
    TextMessageEngine* textMessages = history().engine->textMessageEngine();
    const qint64 roomId = history().largeRoomId;
    const EntityIdRange range(0, std::numeric_limits<qint64>::max());
    constexpr qint64 kAnswerBound = 200000;
    qint64 entries = 0;
    qint64 longestTurnNanos = 0;
    for (auto _ : state) {
        if (read != WideRange::Stepped) {
            QElapsedTimer turn;
            turn.start();
            const EntityIdToLastModifiedMap map = read == WideRange::Whole
                ? textMessages->textMessageIdToLastModifiedMap(roomId, range)
                : textMessages->textMessageIdToLastModifiedMapFirst(
                    roomId, range, kAnswerBound + 1);
            entries = map.size();
            benchmark::DoNotOptimize(map);
            longestTurnNanos = std::max(longestTurnNanos, turn.nsecsElapsed());
            continue;
        }
        QObject context;
        bool isAnswered = false;
        textMessages->textMessageIdToLastModifiedMapInSteps(
            roomId, range, kAnswerBound + 1, &context,
            [&](EntityIdToLastModifiedMap map) {
                entries = map.size();
                isAnswered = true;
            },
            [&] { isAnswered = true; });
        runTurnsUntil(isAnswered, &longestTurnNanos);
    }
    state.counters["entries"] = double(entries);
    state.counters["longest_turn_ms"] = double(longestTurnNanos) / 1e6;
}

// The page list of the large room: the whole map cut as before, or the pages read in bounded
// steps over turns of the event loop; the longest turn is what the main thread was kept from
// everyone else.
void pageList(benchmark::State& state, bool wholeRoom)
{
    TextMessageEngine* textMessages = history().engine->textMessageEngine();
    const qint64 roomId = history().largeRoomId;
    qint64 pages = 0;
    qint64 longestTurnNanos = 0;
    for (auto _ : state) {
        if (wholeRoom) {
            pages = textMessages->textMessageIdToLastModifiedMap(roomId).paginate(kPage).size();
            continue;
        }
        QObject context;
        bool isAnswered = false;
        textMessages->textMessagePages(
            roomId, kPage, &context,
            [&](const EntityPageList& list, qint64) {
                pages = list.size();
                isAnswered = true;
            },
            [&] { isAnswered = true; });
        runTurnsUntil(isAnswered, &longestTurnNanos);
    }
    state.counters["pages"] = double(pages);
    state.counters["longest_turn_ms"] = double(longestTurnNanos) / 1e6;
}

// The summary checksums of all the first user's rooms at the clients' page size, as its first
// synchronisation after a start asks for them, read in bounded steps over turns of the event
// loop; the longest turn is what the main thread was kept from everyone else. The floors read
// the same entries with one plain query a room: through the data-access object, which hands
// each room over as an ordered map (`DaoMap`), and as the rows come from the storage's own
// statement wrapper, summed (`Floor`, the storage's own floor for what the steps read).
enum class Summary { Stepped, DaoMap, Rows };

void summaryAllRooms(benchmark::State& state, Summary read)
{
    Engine* engine = history().engine;
    TextMessageEngine* textMessages = engine->textMessageEngine();
    const FlatSet<qint64> roomIdSet
        = engine->userToRoomRelationEngine()->roomIdsByUserId(history().firstUserId);
    const QList<qint64> roomIds(roomIdSet.cbegin(), roomIdSet.cend());
    constexpr int kClientPageSize = 10;
    qint64 entries = 0;
    qint64 longestTurnNanos = 0;
    qint64 turns = 0;
    for (auto _ : state) {
        if (read == Summary::Rows) {
            SQLiteDatabase database(history().databasePath);
            qint64 sum = 0;
            for (const qint64 roomId : roomIds) {
                SQLiteStatementWrapper rows(
                    QStringLiteral("SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM "
                                   "TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY TEXT_MESSAGE_ID ASC"),
                    &database);
                rows.bind(roomId);
                while (rows.nextRow()) {
                    sum += rows.nextInt64() ^ rows.nextInt64();
                    ++entries;
                }
            }
            benchmark::DoNotOptimize(sum);
            continue;
        }
        if (read == Summary::DaoMap) {
            for (const qint64 roomId : roomIds) {
                QElapsedTimer turn;
                turn.start();
                entries += textMessages
                               ->textMessageIdToLastModifiedMapFirst(roomId,
                                   EntityIdRange(0, std::numeric_limits<qint64>::max()),
                                   std::numeric_limits<qint64>::max())
                               .size();
                longestTurnNanos = std::max(longestTurnNanos, turn.nsecsElapsed());
            }
            continue;
        }
        QObject context;
        bool isAnswered = false;
        textMessages->textMessageSummaryChecksums(
            roomIds, kClientPageSize, &context,
            [&](const QHash<qint64, QByteArray>& checksums) {
                entries = checksums.size();
                isAnswered = true;
            },
            [&] { isAnswered = true; });
        turns += runTurnsUntil(isAnswered, &longestTurnNanos);
    }
    state.counters["rooms"] = double(roomIds.size());
    state.counters[read == Summary::Stepped ? "checksums" : "entries"] = double(entries);
    if (read != Summary::Rows)
        state.counters["longest_turn_ms"] = double(longestTurnNanos) / 1e6;
    if (read == Summary::Stepped)
        state.counters["turns"] = double(turns);
}

// What a worker thread spends on the large room's page list at the clients' page size, the
// largest answer a member may ask for: the message's frame as it goes on the wire.
void pageListAnswerEncoding(benchmark::State& state)
{
    TextMessageEngine* textMessages = history().engine->textMessageEngine();
    const qint64 roomId = history().largeRoomId;
    const EntityPageList pages = textMessages->textMessageIdToLastModifiedMap(roomId).paginate(10);
    const client_server_protocol::TextMessagePagesResponse response(1, roomId, pages);
    const bool isCompressionAllowed = state.range(0) != 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray frame
            = DataFrame(response.toByteArray(isCompressionAllowed)).toByteArray();
        bytes = frame.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["pages"] = double(pages.size());
    state.counters["frame_bytes"] = double(bytes);
}

void BM_PageListAnswerEncoding(benchmark::State& state) { pageListAnswerEncoding(state); }
// What a worker thread spends on a large answer: the message's arguments alone (argument 0:
// what the worker writes before it knows the size that decides where the compression runs), or
// the whole compressed frame (1). The answers: the first user's users-to-rooms chart, and the
// largest id-to-last-modified answer of the large room (200,001 entries).
void answerEncoding(benchmark::State& state, const client_server_protocol::NetworkMessage& answer)
{
    const bool isWholeFrame = state.range(0) != 0;
    qint64 argsBytes = 0;
    qint64 frameBytes = 0;
    for (auto _ : state) {
        const QByteArray args = answer.toArgs().data();
        argsBytes = args.size();
        if (isWholeFrame) {
            const QByteArray frame = DataFrame(answer.toByteArray(true)).toByteArray();
            frameBytes = frame.size();
            benchmark::DoNotOptimize(frame);
        }
        benchmark::DoNotOptimize(args);
    }
    state.counters["args_bytes"] = double(argsBytes);
    state.counters["frame_bytes"] = double(frameBytes);
}

void usersToRoomsChartAnswerEncoding(benchmark::State& state)
{
    const UsersToRoomsChart chart
        = UsersToRoomsChartBuilder(history().firstUserId, history().engine).buildMasterChart();
    QElapsedTimer made;
    made.start();
    const client_server_protocol::UsersToRoomsChartResponse response(1, chart);
    state.counters["made_ms"] = double(made.nsecsElapsed()) / 1e6;
    state.counters["users"] = double(chart.userIdToLastModifiedPairs().size());
    answerEncoding(state, response);
}

void idToLastModifiedAnswerEncoding(benchmark::State& state)
{
    const qint64 roomId = history().largeRoomId;
    const EntityIdRange range(0, std::numeric_limits<qint64>::max());
    const client_server_protocol::TextMessageIdToLastModifiedResponse response(1, roomId, range,
        history().engine->textMessageEngine()->textMessageIdToLastModifiedMapFirst(
            roomId, range, 200001));
    answerEncoding(state, response);
}

void BM_UsersToRoomsChartAnswerEncoding(benchmark::State& state)
{
    usersToRoomsChartAnswerEncoding(state);
}
void BM_IdToLastModifiedAnswerEncoding(benchmark::State& state)
{
    idToLastModifiedAnswerEncoding(state);
}

void BM_FirstPageFirst(benchmark::State& state) { firstPage(state, false); }
void BM_FirstPageAgain(benchmark::State& state) { firstPage(state, false); }
void BM_FirstPageWholeRoomFirst(benchmark::State& state) { firstPage(state, true); }
void BM_FirstPageWholeRoomAgain(benchmark::State& state) { firstPage(state, true); }
void BM_IdRangeFirst(benchmark::State& state) { idRange(state, false); }
void BM_IdRangeAgain(benchmark::State& state) { idRange(state, false); }
void BM_IdRangeWholeRoomFirst(benchmark::State& state) { idRange(state, true); }
void BM_IdRangeWholeRoomAgain(benchmark::State& state) { idRange(state, true); }
void BM_Bundle50First(benchmark::State& state) { bundle(state, false); }
void BM_Bundle50Again(benchmark::State& state) { bundle(state, false); }
void BM_Bundle50WholeRoomFirst(benchmark::State& state) { bundle(state, true); }
void BM_Bundle50WholeRoomAgain(benchmark::State& state) { bundle(state, true); }
void BM_RoomAuthorsFirst(benchmark::State& state) { roomAuthors(state); }
void BM_RoomAuthorsAgain(benchmark::State& state) { roomAuthors(state); }
void BM_RoomWideRangeFirst(benchmark::State& state) { roomWideRange(state, WideRange::Stepped); }
void BM_RoomWideRangeAgain(benchmark::State& state) { roomWideRange(state, WideRange::Stepped); }
void BM_RoomWideRangeOneGoFirst(benchmark::State& state) { roomWideRange(state, WideRange::OneGo); }
void BM_RoomWideRangeWholeFirst(benchmark::State& state) { roomWideRange(state, WideRange::Whole); }
void BM_PageListFirst(benchmark::State& state) { pageList(state, false); }
void BM_PageListAgain(benchmark::State& state) { pageList(state, false); }
void BM_PageListWholeRoomFirst(benchmark::State& state) { pageList(state, true); }
void BM_UsersToRoomsChartFirst(benchmark::State& state) { usersToRoomsChart(state); }
void BM_SummaryAllRoomsFirst(benchmark::State& state) { summaryAllRooms(state, Summary::Stepped); }
void BM_SummaryAllRoomsAgain(benchmark::State& state) { summaryAllRooms(state, Summary::Stepped); }
void BM_SummaryAllRoomsDaoMapFirst(benchmark::State& state)
{
    summaryAllRooms(state, Summary::DaoMap);
}
void BM_SummaryAllRoomsFloorFirst(benchmark::State& state)
{
    summaryAllRooms(state, Summary::Rows);
}
void BM_UsersToRoomsChartAgain(benchmark::State& state) { usersToRoomsChart(state); }

} // namespace

BENCHMARK(BM_FirstPageFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdRangeFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdRangeAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bundle50First)->Arg(1000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bundle50Again)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomAuthorsFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomAuthorsAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersToRoomsChartFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersToRoomsChartAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageWholeRoomFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageWholeRoomAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdRangeWholeRoomFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdRangeWholeRoomAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bundle50WholeRoomFirst)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bundle50WholeRoomAgain)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageListFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageListAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageListWholeRoomFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageListAnswerEncoding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomWideRangeFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomWideRangeAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomWideRangeOneGoFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomWideRangeWholeFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryAllRoomsFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryAllRoomsAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryAllRoomsDaoMapFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryAllRoomsFloorFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsersToRoomsChartAnswerEncoding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdToLastModifiedAnswerEncoding)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
