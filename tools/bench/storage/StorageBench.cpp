// Throughput of the text message table on a real database file with the storage's own
// durability: the library's default journal and synchronous modes, one commit per pass.
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"
#include "storage/src/impl/PreparedStatementPool.h"
#include "storage/src/impl/TextMessageDaoImpl.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>

namespace {

constexpr int kPassSize = 1000;
constexpr int kInsertPasses = 100;
constexpr int kSpreadHistory = 300000;
constexpr qint64 kSmallRoomId = 1;
constexpr qint64 kLargeRoomId = 2;
constexpr qint64 kSmallRoomSize = 10000;
constexpr qint64 kLargeRoomSize = 1000000;
constexpr int kNewestCount = 50;
// One discussion spread thinly over the large room: a comment every 500 messages.
constexpr qint64 kDiscussionSpacing = 500;
constexpr int kDiscussionPage = 50;
constexpr int kMarkedCount = 1000;
constexpr qint64 kMemberId = 7;
constexpr int kMemberRooms = 200;
constexpr int kMessagesPerMemberRoom = 100;

const QString kText = QStringLiteral("A message of about the usual length, with a few words more.");

TextMessage textMessage(qint64 id, qint64 userId, qint64 roomId, qint64 parentTextMessageId = 0)
{
    return TextMessage(id, userId, roomId, parentTextMessageId, TextMessageType::Regular,
        TextMarkupType::TextPlain, kText, TextMessageProperties(), 1700000000000 + id,
        1700000000000 + id);
}

/// The storage's machinery on a fresh file in a temporary folder.
class BenchDatabase
{
public:
    BenchDatabase()
        : m_database(std::make_unique<SQLiteDatabase>(m_dir.filePath(QStringLiteral("bench.db"))))
        , m_pool(std::make_unique<storage_impl::PreparedStatementPool>(m_database.get()))
        , m_idCounter(std::make_unique<storage_impl::EntityIdCounterDaoImpl>(m_pool.get()))
        , m_needs(std::make_unique<storage_impl::DaoImplNeeds>(m_pool.get(), m_idCounter.get()))
        , m_dao(std::make_unique<storage_impl::TextMessageDaoImpl>(m_needs.get()))
    { }

    ~BenchDatabase()
    {
        m_dao.reset();
        m_needs.reset();
        m_idCounter.reset();
        m_pool.reset();
        m_database.reset();
    }

    storage_impl::TextMessageDaoImpl* dao() const { return m_dao.get(); }
    SQLiteDatabase* database() const { return m_database.get(); }
    void commit() { m_needs->forceCommitTransaction(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SQLiteDatabase> m_database;
    std::unique_ptr<storage_impl::PreparedStatementPool> m_pool;
    std::unique_ptr<storage_impl::EntityIdCounterDaoImpl> m_idCounter;
    std::unique_ptr<storage_impl::DaoImplNeeds> m_needs;
    std::unique_ptr<storage_impl::TextMessageDaoImpl> m_dao;
};

/// A room of 10,000 messages and one of 1,000,000, interleaved over the same id range, with one
/// discussion in the large room. Built once per process in one transaction.
struct HistoryDatabase
{
    BenchDatabase db;
    qint64 discussionParentId = 0;
    FlatSet<qint64> smallRoomIds;

    HistoryDatabase()
    {
        const qint64 total = kSmallRoomSize + kLargeRoomSize;
        const qint64 smallEvery = total / kSmallRoomSize;
        for (qint64 id = 1; id <= total; ++id) {
            const bool small = id % smallEvery == 0 && smallRoomIds.size() < kSmallRoomSize;
            if (small) {
                smallRoomIds.insert(id);
                db.dao()->insertTextMessage(textMessage(id, 1 + id % 50, kSmallRoomId));
            } else if (discussionParentId == 0) {
                discussionParentId = id;
                db.dao()->insertTextMessage(textMessage(id, 1, kLargeRoomId));
            } else if (id % kDiscussionSpacing == 1) {
                db.dao()->insertTextMessage(
                    textMessage(id, 1 + id % 50, kLargeRoomId, discussionParentId));
            } else {
                db.dao()->insertTextMessage(textMessage(id, 1 + id % 50, kLargeRoomId));
            }
        }
        db.commit();
    }
};

/// A member of 200 rooms of 100 messages each, half of them read by the member.
struct MembershipDatabase
{
    BenchDatabase db;

    MembershipDatabase()
    {
        db.database()->exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID "
            "INTEGER NOT NULL, PROPERTIES BLOB, PRIMARY KEY (USER_ID, ROOM_ID), FOREIGN KEY "
            "(USER_ID) REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM "
            "(ROOM_ID))"));
        db.database()->exec(QStringLiteral("BEGIN TRANSACTION"));
        for (int room = 1; room <= kMemberRooms; ++room) {
            db.database()->exec(
                QStringLiteral("INSERT INTO USER_TO_ROOM_RELATION VALUES (%1, %2, x'')")
                    .arg(kMemberId)
                    .arg(room));
        }
        db.database()->exec(QStringLiteral("COMMIT"));
        qint64 id = 0;
        for (int round = 0; round < kMessagesPerMemberRoom; ++round) {
            for (int room = 1; room <= kMemberRooms; ++room) {
                ++id;
                TextMessage message = textMessage(id, 1 + id % 20, room);
                if (round % 2 == 0) {
                    message.properties().textMessageReadTimestamps().insert(kMemberId, id);
                }
                db.dao()->insertTextMessage(message);
            }
        }
        db.commit();
    }
};

std::unique_ptr<HistoryDatabase> g_history;
std::unique_ptr<MembershipDatabase> g_membership;

HistoryDatabase* history()
{
    if (!g_history) {
        g_history = std::make_unique<HistoryDatabase>();
    }
    return g_history.get();
}

MembershipDatabase* membership()
{
    if (!g_membership) {
        g_membership = std::make_unique<MembershipDatabase>();
    }
    return g_membership.get();
}

void insertInPasses(benchmark::State& state)
{
    BenchDatabase db;
    for (auto _ : state) {
        for (int i = 0; i < kPassSize; ++i) {
            const qint64 id = db.dao()->nextTextMessageId();
            db.dao()->insertTextMessage(textMessage(id, 1 + id % 50, 1 + id % 20));
        }
        db.commit();
    }
    state.SetItemsProcessed(state.iterations() * kPassSize);
    state.counters["messages"] = double(db.dao()->textMessageCount());
}
BENCHMARK(insertInPasses)->Iterations(kInsertPasses)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The load program's shape: 1,000 senders in 100 rooms of 10, so that every pass dirties
/// leaves all over the room and user indexes, over a history of 300,000 messages; the pass size
/// is the argument. It bounds what the server can store per second with one commit per pass,
/// before any of its own work.
void insertSpreadInPasses(benchmark::State& state)
{
    const int passSize = int(state.range(0));
    BenchDatabase db;
    const auto insertPass = [&db](int count) {
        for (int i = 0; i < count; ++i) {
            const qint64 id = db.dao()->nextTextMessageId();
            const qint64 userId = 1 + (id * 7919) % 1000;
            db.dao()->insertTextMessage(textMessage(id, userId, 1 + userId / 10));
        }
        db.commit();
    };
    // A history first, so that the indexes have many leaves as a running server's do.
    insertPass(kSpreadHistory);
    for (auto _ : state) {
        insertPass(passSize);
    }
    state.SetItemsProcessed(state.iterations() * passSize);
}
BENCHMARK(insertSpreadInPasses)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(kInsertPasses)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void newestFifty(benchmark::State& state)
{
    const qint64 roomId = state.range(0) == kSmallRoomSize ? kSmallRoomId : kLargeRoomId;
    storage_impl::TextMessageDaoImpl* dao = history()->db.dao();
    for (auto _ : state) {
        const TextMessageSet newest = dao->selectLatestTextMessagesInRoom(roomId, 0, kNewestCount);
        if (newest.size() != kNewestCount) {
            state.SkipWithError("wrong page size");
            break;
        }
        benchmark::DoNotOptimize(newest);
    }
    state.SetItemsProcessed(state.iterations() * kNewestCount);
}
BENCHMARK(newestFifty)
    ->ArgName("roomSize")
    ->Arg(kSmallRoomSize)
    ->Arg(kLargeRoomSize)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

/// Pages a discussion of 2,000 comments, spread over a million messages, from newest to oldest.
void pageDiscussion(benchmark::State& state)
{
    HistoryDatabase* data = history();
    qint64 rows = 0;
    for (auto _ : state) {
        qint64 boundary = std::numeric_limits<qint64>::max();
        for (;;) {
            const TextMessageSet page = data->db.dao()->selectPreviousTextMessagesInRoom(
                kLargeRoomId, data->discussionParentId, boundary, kDiscussionPage);
            rows += page.size();
            if (page.size() < kDiscussionPage) {
                break;
            }
            boundary = page.at(0).textMessageId();
        }
    }
    state.SetItemsProcessed(rows);
    state.counters["comments"] = double(rows) / double(state.iterations());
}
BENCHMARK(pageDiscussion)->UseRealTime()->Unit(benchmark::kMillisecond);

/// One pass that marks 1,000 messages of the 10,000-message room read and commits.
void markThousandRead(benchmark::State& state)
{
    HistoryDatabase* data = history();
    FlatSet<qint64> ids;
    for (qint64 id : data->smallRoomIds) {
        if (ids.size() == kMarkedCount) {
            break;
        }
        ids.insert(id);
    }
    qint64 readUtcMillis = 1700000000000;
    for (auto _ : state) {
        data->db.dao()->setTextMessageReadTimestampsByTextMessageIds(ids, 3, ++readUtcMillis);
        data->db.commit();
    }
    state.SetItemsProcessed(state.iterations() * kMarkedCount);
}
BENCHMARK(markThousandRead)->UseRealTime()->Unit(benchmark::kMillisecond);

void unreadSummaryOfTwoHundredRooms(benchmark::State& state)
{
    storage_impl::TextMessageDaoImpl* dao = membership()->db.dao();
    for (auto _ : state) {
        const UnreadTextMessagesSummary summary = dao->unreadTextMessagesSummaryByUserId(kMemberId);
        if (summary.roomIdToUnreadTextMessageIds().size() != kMemberRooms) {
            state.SkipWithError("wrong room count");
            break;
        }
        benchmark::DoNotOptimize(summary);
    }
    state.SetItemsProcessed(state.iterations() * kMemberRooms * kMessagesPerMemberRoom);
}
BENCHMARK(unreadSummaryOfTwoHundredRooms)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The per-pass transaction runs on a timer, which needs the application object.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_history.reset();
    g_membership.reset();
    return 0;
}
