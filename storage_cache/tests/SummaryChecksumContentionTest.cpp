// The stepped summary checksums and page lists when requests contend for the memo's bounds or
// a step fails: every request is answered or failed, what contends waits or shares instead of
// restarting another's read, and a failure leaves the others going.

#include "foundation/misc/src/DataLayerException.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "storage/src/StorageImpl.h"
#include "storage/src/TextMessageDao.h"
#include "storage_cache/src/StorageCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageSummaryChecksumCache.h"
#include "storage_cache/tests/CacheOverStorage.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/EscapedExceptions.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace storage_cache_test {
namespace {

using storage_cache_impl::TextMessageCache;
using storage_cache_impl::TextMessageSummaryChecksumCache;

constexpr qsizetype kMaxPageSizes = TextMessageSummaryChecksumCache::MaxPageSizesPerRoom;
// Far more than any of these reads takes, so that only one that restarts for ever runs out.
constexpr int kTurns = 50'000;

/// The storage's text-message DAO, whose stepped reads of one room raise while armed: once, or
/// for as long as it stays armed.
class RoomFailingTextMessageDao : public RecordingTextMessageDao
{
public:
    using RecordingTextMessageDao::RecordingTextMessageDao;

    void failRoom(qint64 roomId, bool once)
    {
        m_failingRoomId = roomId;
        m_failsOnce = once;
    }
    void heal() { m_failingRoomId.reset(); }
    int failures() const { return m_failures; }

    EntityIdToLastModifiedMap textMessageIdToLastModifiedMapAfter(
        qint64 roomId, qint64 afterId, qint64 limit) override
    {
        if (m_failingRoomId && *m_failingRoomId == roomId) {
            if (m_failsOnce)
                m_failingRoomId.reset();
            ++m_failures;
            throw DataLayerException(QStringLiteral("test"), QStringLiteral("injected failure"));
        }
        return RecordingTextMessageDao::textMessageIdToLastModifiedMapAfter(roomId, afterId, limit);
    }

private:
    std::optional<qint64> m_failingRoomId;
    bool m_failsOnce = false;
    int m_failures = 0;
};

class RoomFailingStorage : public storage_test::ForwardingStorage
{
public:
    explicit RoomFailingStorage(const QString& databaseFilePathName)
        : ForwardingStorage(new StorageImpl(databaseFilePathName, nullptr))
        , m_textMessageDao(forwarded()->textMessageDao())
    { }

    RoomFailingTextMessageDao* failing() { return &m_textMessageDao; }
    TextMessageDao* textMessageDao() const override
    {
        return const_cast<RoomFailingTextMessageDao*>(&m_textMessageDao);
    }

private:
    RoomFailingTextMessageDao m_textMessageDao;
};

/// What one request got: its checksums or its pages, or its failure.
struct Outcome
{
    std::optional<QHash<qint64, QByteArray>> checksums;
    std::optional<std::pair<EntityPageList, qint64>> pages;
    int failures = 0;

    bool isOver() const { return checksums || pages || failures > 0; }
};

/// The real facade over a real storage. Rooms are filled behind the facade's back, as a history
/// on disk is, and compared with the storage's own whole-room computation.
class SummaryChecksumContention
{
public:
    SummaryChecksumContention()
        : m_storage(new RoomFailingStorage(m_dir.filePath(QStringLiteral("contention.db"))))
        , m_facade(StorageCache::createImpl(m_storage, nullptr))
    {
        m_facade->userDao()->insertOrReplaceUser(makeUser(1, QStringLiteral("author")));
    }

    TextMessageSummaryChecksumCache& memo() const
    {
        return static_cast<TextMessageCache*>(m_facade->textMessageDao())
            ->textMessageSummaryChecksumCache();
    }
    TextMessageDao* storedTextMessages() const { return m_storage->forwarded()->textMessageDao(); }

    void fillRoom(qint64 roomId, qint64 messageCount)
    {
        m_facade->roomDao()->insertOrReplaceRoom(makeRoom(roomId));
        for (qint64 i = 0; i < messageCount; ++i)
            storedTextMessages()->insertTextMessage(makeTextMessage(m_nextId++, 1, roomId));
    }

    QByteArray expectedChecksum(qint64 roomId, int pageSize) const
    {
        return storedTextMessages()->textMessageSummaryChecksum(roomId, pageSize);
    }
    std::pair<EntityPageList, qint64> expectedPages(qint64 roomId, int pageSize) const
    {
        const EntityIdToLastModifiedMap map
            = storedTextMessages()->textMessageIdToLastModifiedMap(roomId);
        return { map.paginate(pageSize), map.size() };
    }

    void askChecksums(const QList<qint64>& roomIds, int pageSize, Outcome* outcome,
        std::function<void()> onAnswer = {})
    {
        m_facade->textMessageDao()->textMessageSummaryChecksums(
            roomIds, pageSize, &m_context,
            [outcome, onAnswer](const QHash<qint64, QByteArray>& checksums) {
                outcome->checksums = checksums;
                if (onAnswer)
                    onAnswer();
            },
            [outcome] { ++outcome->failures; });
    }
    void askPages(qint64 roomId, int pageSize, Outcome* outcome)
    {
        m_facade->textMessageDao()->textMessagePages(
            roomId, pageSize, &m_context,
            [outcome](const EntityPageList& pages, qint64 count) {
                outcome->pages = { pages, count };
            },
            [outcome] { ++outcome->failures; });
    }

    /// Takes turns by hand until every outcome is over or the turns run out; the most memory
    /// the memo held meanwhile.
    qint64 stepUntilOver(const QList<Outcome*>& outcomes)
    {
        qint64 mostBytes = memo().bytes();
        const auto allOver = [&] {
            for (const Outcome* outcome : outcomes) {
                if (!outcome->isOver())
                    return false;
            }
            return true;
        };
        for (int turn = 0; turn < kTurns && !allOver(); ++turn) {
            memo().takeSteps();
            mostBytes = qMax(mostBytes, memo().bytes());
        }
        return mostBytes;
    }

    test_support::TempDir m_dir;
    RoomFailingStorage* m_storage;
    std::unique_ptr<StorageCache> m_facade;
    QObject m_context;
    qint64 m_nextId = 1;
    bool m_answerRaises = false;
};

/// How the requests of one room at many page sizes are asked: page lists, checksums, or both.
struct PageSizeMix
{
    const char* name;
    bool (*asksPages)(int pageSize);
};

void PrintTo(const PageSizeMix& value, std::ostream* os) { *os << value.name; }

class SummaryChecksumPageSizeTest : public SummaryChecksumContention,
                                    public testing::TestWithParam<PageSizeMix>
{
};

TEST_P(SummaryChecksumPageSizeTest, MorePageSizesThanARoomKeepsAreEachAnsweredOnce)
{
    constexpr qint64 kRoomId = 10;
    fillRoom(kRoomId, 200);
    fillRoom(20, 30);
    // Four rows a read and one read a turn: every request takes many turns, all in turn.
    memo().setStepSize(4, 1);
    const QList<int> pageSizes = { 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    ASSERT_GT(pageSizes.size(), kMaxPageSizes);
    QList<std::shared_ptr<Outcome>> outcomes;
    QList<Outcome*> waited;
    for (const int pageSize : pageSizes) {
        outcomes.append(std::make_shared<Outcome>());
        waited.append(outcomes.constLast().get());
        if (GetParam().asksPages(pageSize))
            askPages(kRoomId, pageSize, waited.constLast());
        else
            askChecksums({ kRoomId, 20 }, pageSize, waited.constLast());
    }

    stepUntilOver(waited);
    for (qsizetype i = 0; i < pageSizes.size(); ++i) {
        const int pageSize = pageSizes.at(i);
        const Outcome& outcome = *outcomes.at(i);
        EXPECT_EQ(outcome.failures, 0) << "page size " << pageSize;
        if (GetParam().asksPages(pageSize)) {
            EXPECT_TRUE(outcome.pages == expectedPages(kRoomId, pageSize))
                << "page size " << pageSize;
        } else {
            EXPECT_EQ(outcome.checksums,
                (QHash<qint64, QByteArray> { { kRoomId, expectedChecksum(kRoomId, pageSize) },
                    { 20, expectedChecksum(20, pageSize) } }))
                << "page size " << pageSize;
        }
    }
    EXPECT_EQ(memo().pendingRequestCount(), 0);
    // Once the reads have answered, the room is back within its bound.
    EXPECT_LE(memo().pageSizes(kRoomId).size(), kMaxPageSizes);
}

INSTANTIATE_TEST_SUITE_P(Mixes, SummaryChecksumPageSizeTest,
    testing::Values(PageSizeMix { "PageLists", [](int) { return true; } },
        PageSizeMix { "Checksums", [](int) { return false; } },
        PageSizeMix { "Both", [](int pageSize) { return pageSize % 2 == 0; } }),
    [](const testing::TestParamInfo<PageSizeMix>& info) { return std::string(info.param.name); });

class SummaryChecksumContentionTest : public SummaryChecksumContention, public testing::Test
{
};

TEST_F(SummaryChecksumContentionTest, RoomsReadTogetherPastTheByteBoundAreAllAnsweredOneRoomAbove)
{
    const QList<qint64> roomIds = { 1, 2, 3 };
    for (const qint64 roomId : roomIds)
        fillRoom(roomId, 900);
    // What one room's pages of one entity each weigh in the memo's own estimate.
    memo().setStepSize(TextMessageSummaryChecksumCache::RowsPerRead, 1);
    memo().textMessageSummaryChecksum(1, 1);
    const qint64 oneRoom = memo().bytes();
    memo().clear();
    // Each room fits alone; two of them do not.
    const qint64 bound = oneRoom + oneRoom / 10;
    memo().setBound(StorageCacheBound { 20'000, bound });

    Outcome first;
    Outcome second;
    Outcome third;
    askPages(1, 1, &first);
    askChecksums({ 2 }, 1, &second);
    askPages(3, 0, &third);
    const qint64 mostBytes = stepUntilOver({ &first, &second, &third });

    EXPECT_TRUE(first.pages == expectedPages(1, 1));
    EXPECT_EQ(second.checksums, (QHash<qint64, QByteArray> { { 2, expectedChecksum(2, 1) } }));
    EXPECT_TRUE(third.pages == expectedPages(3, 1));
    EXPECT_EQ(memo().pendingRequestCount(), 0);
    // Reads begun before the bound was reached wait there; only one reads on above it.
    EXPECT_LE(mostBytes, bound + oneRoom);
    EXPECT_LE(memo().bytes(), bound);
}

TEST_F(SummaryChecksumContentionTest, AChangedPageWhoseReadRaisedIsReadAgainByTheNextRequest)
{
    constexpr qint64 kRoomId = 10;
    fillRoom(kRoomId, 40);
    ASSERT_EQ(memo().textMessageSummaryChecksum(kRoomId, 5), expectedChecksum(kRoomId, 5));
    // A new time for a message of the first page: that page alone is to be read again.
    TextMessage changed = m_facade->textMessageDao()->findTextMessageByTextMessageId(3);
    changed.setLastModifiedUtcMillis(changed.lastModifiedUtcMillis() + 1000);
    m_facade->textMessageDao()->updateTextMessage(changed);

    m_storage->failing()->failRoom(kRoomId, true);
    Outcome failed;
    askChecksums({ kRoomId }, 5, &failed);
    EXPECT_THROW(memo().takeSteps(), DataLayerException);
    Outcome answered;
    askChecksums({ kRoomId }, 5, &answered);
    stepUntilOver({ &failed, &answered });
    EXPECT_EQ(failed.failures, 1);
    EXPECT_FALSE(failed.checksums);
    EXPECT_EQ(answered.checksums,
        (QHash<qint64, QByteArray> { { kRoomId, expectedChecksum(kRoomId, 5) } }));
}

/// A turn of the memo that fails, and what it is expected to end.
struct FailedStep
{
    const char* name;
    /// Arms the failure; the requests are asked after it.
    std::function<void(SummaryChecksumContention*)> arm;
    /// Whether the failure stays after it first raised.
    bool isLasting;
};

void PrintTo(const FailedStep& value, std::ostream* os) { *os << value.name; }

class SummaryChecksumFailedStepTest : public SummaryChecksumContention,
                                      public testing::TestWithParam<FailedStep>
{
};

TEST_P(SummaryChecksumFailedStepTest, EveryRequestEndsAndTheEventLoopAloneTakesTheTurns)
{
    constexpr qint64 kFailingRoomId = 10;
    fillRoom(kFailingRoomId, 40);
    fillRoom(20, 40);
    memo().setStepSize(4, 1);
    const test_support::EscapedExceptions escaped;
    GetParam().arm(this);

    // Two clients wait on the same pages of the failing room, one on another page size of it,
    // and one on another room, whose answer may raise (the row says).
    Outcome pages;
    Outcome samePages;
    Outcome otherSize;
    Outcome otherRoom;
    askPages(kFailingRoomId, 3, &pages);
    askChecksums({ 20 }, 3, &otherRoom, [this] {
        if (m_answerRaises)
            throw DataLayerException(QStringLiteral("test"), QStringLiteral("injected failure"));
    });
    askPages(kFailingRoomId, 3, &samePages);
    askChecksums({ kFailingRoomId }, 5, &otherSize);

    // No request of anybody else comes: the event loop alone must take every turn.
    const QList<const Outcome*> all = { &pages, &samePages, &otherSize, &otherRoom };
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            for (const Outcome* outcome : all) {
                if (!outcome->isOver())
                    return false;
            }
            return true;
        },
        20'000));
    EXPECT_EQ(memo().pendingRequestCount(), 0);

    // What raised reached the application, as the server's treats a lost pass.
    EXPECT_FALSE(escaped.texts().isEmpty());
    for (const QString& text : escaped.texts())
        EXPECT_TRUE(text.contains(QStringLiteral("injected failure"))) << text.toStdString();

    EXPECT_EQ(otherRoom.checksums, (QHash<qint64, QByteArray> { { 20, expectedChecksum(20, 3) } }));
    EXPECT_EQ(otherRoom.failures, 0);
    if (!m_storage->failing()->failures()) {
        // Only the answer raised.
        EXPECT_TRUE(pages.pages == expectedPages(kFailingRoomId, 3));
        EXPECT_TRUE(samePages.pages == expectedPages(kFailingRoomId, 3));
        EXPECT_EQ(otherSize.checksums,
            (QHash<qint64, QByteArray> {
                { kFailingRoomId, expectedChecksum(kFailingRoomId, 5) } }));
        return;
    }
    // Both waiters on the read that raised fail, once each and never answered.
    for (const Outcome* failed : { &pages, &samePages }) {
        EXPECT_EQ(failed->failures, 1);
        EXPECT_FALSE(failed->pages);
    }
    if (GetParam().isLasting) {
        EXPECT_EQ(otherSize.failures, 1);
        EXPECT_FALSE(otherSize.checksums);
    } else {
        // Its own read came after the fault had gone.
        EXPECT_EQ(otherSize.failures, 0);
        EXPECT_EQ(otherSize.checksums,
            (QHash<qint64, QByteArray> {
                { kFailingRoomId, expectedChecksum(kFailingRoomId, 5) } }));
    }

    // Once the fault is gone, the same pages are read and answered.
    m_storage->failing()->heal();
    Outcome again;
    askPages(kFailingRoomId, 3, &again);
    ASSERT_TRUE(test_support::waitUntil([&] { return again.isOver(); }, 20'000));
    EXPECT_TRUE(again.pages == expectedPages(kFailingRoomId, 3));
}

INSTANTIATE_TEST_SUITE_P(Failures, SummaryChecksumFailedStepTest,
    testing::Values(
        FailedStep { "AReadRaisesOnce",
            [](SummaryChecksumContention* test) { test->m_storage->failing()->failRoom(10, true); },
            false },
        FailedStep { "EveryReadOfTheRoomRaises",
            [](SummaryChecksumContention* test) {
                test->m_storage->failing()->failRoom(10, false);
            },
            true },
        FailedStep { "AnAnswerRaises",
            [](SummaryChecksumContention* test) { test->m_answerRaises = true; }, false }),
    [](const testing::TestParamInfo<FailedStep>& info) { return std::string(info.param.name); });

} // namespace
} // namespace storage_cache_test
