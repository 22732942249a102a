/*
 * Checks a cache that keeps one discussion chart per room, loaded on first demand and then kept in
 * step by insert, update and delete notices. A test stores rows, asks for a room's chart so that
 * the cache holds it, changes rows with or without telling the cache, and compares the cached
 * chart with one read straight from the storage. Notices change only charts that are already
 * cached, so a room has to be asked for before a test can watch its chart follow. The later tests
 * cover the byte form: its layout, its restoring, and blobs that must be refused whole.
 */
#include "storage_cache/src/impl/text_message_cache/DiscussionChartCache.h"

#include "foundation/misc/src/DataLayerException.h"
#include "storage_cache/tests/TextMessageDerivedCacheTest.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

namespace storage_cache_test {

namespace {

using ChildrenMap = QMap<qint64, FlatSet<qint64>>;
using CreatedMap = QMap<qint64, qint64>;

// Compares part by part with expectations that do not stop, so a failure shows which parts of the
// chart differ instead of a bare inequality.
void expectSameChart(const DiscussionChart& actual, const DiscussionChart& expected)
{
    EXPECT_EQ(actual.isNull(), expected.isNull());
    EXPECT_EQ(actual.roomId(), expected.roomId());
    EXPECT_EQ(actual.topLevelTextMessageIds(), expected.topLevelTextMessageIds());
    EXPECT_EQ(actual.topLevelToChildrenMap(), expected.topLevelToChildrenMap());
    EXPECT_EQ(
        actual.textMessageIdToCreatedUtcMillisMap(), expected.textMessageIdToCreatedUtcMillisMap());
}

// Runs the cache over the same DAO that the tests query for the expected chart, so both sides look
// at one table.
class DiscussionChartCacheTest : public TextMessageDerivedCacheTest
{
protected:
    DiscussionChartCacheTest()
        : m_cache(storageDao())
    { }

    // The first call for a room loads its chart, so tests also call this with the result ignored,
    // just to bring the room into the cache.
    DiscussionChart chart(qint64 roomId) { return m_cache.discussionChartByRoomId(roomId); }

    // These three change the table and tell the cache, while a plain store() changes the table
    // alone. Tests use that difference to tell a cached answer from a fresh one.
    void insert(const TextMessage& textMessage) { insertAndNotify(&m_cache, textMessage); }
    void update(const TextMessage& textMessage) { updateAndNotify(&m_cache, textMessage); }
    void remove(qint64 textMessageId) { deleteAndNotify(&m_cache, textMessageId); }

    storage_cache_impl::DiscussionChartCache m_cache;
};

TEST_F(DiscussionChartCacheTest, LoadsARoomOnceAndThenAnswersFromMemory)
{
    store(message(1, 1, 10));
    store(message(2, 2, 10, 1));
    store(message(3, 1, 20));

    // Held by value, so it still shows the state before message 4 is stored and can serve as the
    // expected value further down.
    const DiscussionChart first = chart(10);
    expectSameChart(first, storageDao()->discussionChartByRoomId(10));
    EXPECT_EQ(first.topLevelTextMessageIds(), FlatSet<qint64>({ 1 }));
    EXPECT_EQ(m_cache.size(), 1);

    // A row the cache was not told of shows that the second answer came from memory.
    store(message(4, 1, 10));
    expectSameChart(chart(10), first);

    // With the chart dropped, the next request has to read the table again and now finds message 4
    // too.
    m_cache.clear();
    EXPECT_EQ(m_cache.size(), 0);
    EXPECT_EQ(chart(10).topLevelTextMessageIds(), FlatSet<qint64>({ 1, 4 }));
}

TEST_F(DiscussionChartCacheTest, AnEmptyRoomIsCachedAsAnEmptyChart)
{
    ensureRoom(10);
    const DiscussionChart empty = chart(10);
    // An empty chart still carries its room id and is not null. Only a null chart stands for no
    // chart at all.
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.roomId(), 10);
    EXPECT_TRUE(empty.topLevelTextMessageIds().isEmpty());
    EXPECT_EQ(m_cache.size(), 1);

    // Stored without a notice: if the empty result had not been kept, the next request would load
    // message 1.
    store(message(1, 1, 10));
    EXPECT_TRUE(chart(10).topLevelTextMessageIds().isEmpty());
}

TEST_F(DiscussionChartCacheTest, NoticesForARoomNeverAskedForLoadNothing)
{
    // Room 20 is loaded so that the cache is not empty. The size staying at 1 then shows that the
    // notices for room 10 did not bring in a second chart.
    chart(20);
    insert(message(1, 1, 10));
    insert(message(2, 1, 10, 1));
    update(message(2, 2, 10, 1));
    remove(2);
    EXPECT_EQ(m_cache.size(), 1);
}

TEST_F(DiscussionChartCacheTest, NewMessagesAndCommentsEnterTheCachedChart)
{
    store(message(1, 1, 10));
    chart(10);

    insert(message(2, 1, 10));
    // Comments on a message that itself came in by notice, so the chart needs a children entry for
    // parent 2 that no load has created.
    insert(message(3, 2, 10, 2));
    const DiscussionChart cached = chart(10);
    EXPECT_EQ(cached.topLevelTextMessageIds(), FlatSet<qint64>({ 1, 2 }));
    EXPECT_EQ(cached.topLevelToChildrenMap(), ChildrenMap({ { 2, { 3 } } }));
    // The times cover comments as well as top-level messages. Here each one is the id times 1000.
    EXPECT_EQ(cached.textMessageIdToCreatedUtcMillisMap(),
        CreatedMap({ { 1, 1000 }, { 2, 2000 }, { 3, 3000 } }));
    expectSameChart(cached, storageDao()->discussionChartByRoomId(10));
}

TEST_F(DiscussionChartCacheTest, DeletingTheOnlyCommentRemovesTheChildrenEntry)
{
    store(message(1, 1, 10));
    store(message(2, 1, 10, 1));
    store(message(3, 1, 10));
    store(message(4, 1, 10, 3));
    store(message(5, 1, 10, 3));
    chart(10);

    // Message 2 was the only comment under 1, so key 1 has to vanish; an empty set left behind
    // would differ from a fresh load. Removing 4 leaves 5 under 3, so that entry stays.
    remove(2);
    remove(4);
    EXPECT_EQ(chart(10).topLevelToChildrenMap(), ChildrenMap({ { 3, { 5 } } }));
    EXPECT_EQ(chart(10).topLevelTextMessageIds(), FlatSet<qint64>({ 1, 3 }));
    expectSameChart(chart(10), storageDao()->discussionChartByRoomId(10));

    // A deleted top-level message keeps its comments, as the table does.
    remove(3);
    EXPECT_EQ(chart(10).topLevelTextMessageIds(), FlatSet<qint64>({ 1 }));
    EXPECT_EQ(chart(10).topLevelToChildrenMap(), ChildrenMap({ { 3, { 5 } } }));
    expectSameChart(chart(10), storageDao()->discussionChartByRoomId(10));
}

TEST_F(DiscussionChartCacheTest, ACommentMovedToAnotherParentMovesInTheChart)
{
    store(message(1, 1, 10));
    store(message(2, 1, 10));
    store(message(3, 1, 10, 1));
    store(message(4, 1, 10, 1));
    chart(10);

    // The message keeps its id and changes its parent from 1 to 2, so the cache has to take it out
    // from under the old parent as well as add it to the new one. Comment 4 stays behind, so the
    // entry of 1 must survive.
    update(message(3, 1, 10, 2));
    EXPECT_EQ(chart(10).topLevelToChildrenMap(), ChildrenMap({ { 1, { 4 } }, { 2, { 3 } } }));
    expectSameChart(chart(10), storageDao()->discussionChartByRoomId(10));
}

TEST_F(DiscussionChartCacheTest, AMessageMovedToAnotherRoomLeavesOneChartForTheOther)
{
    store(message(1, 1, 10));
    store(message(2, 1, 20));
    chart(10);
    chart(20);

    // Both charts are cached, and the updated message names only its new room. Room 10 has to lose
    // message 1 all the same, which leaves its chart empty.
    update(message(1, 1, 20));
    expectSameChart(chart(10), storageDao()->discussionChartByRoomId(10));
    expectSameChart(chart(20), storageDao()->discussionChartByRoomId(20));
    EXPECT_EQ(chart(20).topLevelTextMessageIds(), FlatSet<qint64>({ 1, 2 }));
}

TEST_F(DiscussionChartCacheTest, StaysEqualToTheStorageThroughAMixedRun)
{
    chart(10);
    chart(20);
    // The fixed seed repeats the same run each time, so a failing step number can be reproduced.
    QRandomGenerator random(77);
    // The test's own record of the rows in the table; topLevel holds the ids of the live top-level
    // messages among them. Both must change with each insert and delete, as they decide which
    // operations are allowed.
    QList<TextMessage> stored;
    QList<qint64> topLevel;
    qint64 nextId = 1;
    for (int step = 0; step < 200; ++step) {
        // Of five kinds, 0 and 1 insert, 2 edits, 3 and 4 delete. With nothing stored only an
        // insert is possible, since the other branches pick an existing row.
        const int kind = stored.isEmpty() ? 0 : random.bounded(5);
        const qint64 roomId = random.bounded(2) == 0 ? 10 : 20;
        if (kind <= 1) {
            // Comments go under a live top-level message of the same room only: the table does
            // not make a missing parent top-level, the chart's own update would.
            QList<qint64> parents;
            for (const TextMessage& textMessage : std::as_const(stored)) {
                if (textMessage.roomId() == roomId
                    && topLevel.contains(textMessage.textMessageId())) {
                    parents.append(textMessage.textMessageId());
                }
            }
            // Kind 1 asks for a comment but falls back to a top-level message when the room has no
            // live parent.
            const qint64 parent
                = kind == 1 && !parents.isEmpty() ? parents.at(random.bounded(parents.size())) : 0;
            insert(message(nextId, 1, roomId, parent));
            stored.append(message(nextId, 1, roomId, parent));
            if (parent == 0) {
                topLevel.append(nextId);
            }
            ++nextId;
        } else if (kind == 2) {
            // An edited comment whose parent is gone would make the chart list the parent as
            // top-level again, which the table does not; such comments are left alone.
            const int index = random.bounded(stored.size());
            const qint64 parent = stored.at(index).parentTextMessageId();
            // A deleted parent has left topLevel while its comments remain in stored, so this
            // recognises an orphaned comment. Nothing has changed by then, so skipping the
            // comparison loses nothing.
            if (parent > 0 && !topLevel.contains(parent)) {
                continue;
            }
            TextMessage changed = stored.at(index);
            changed.setText(QStringLiteral("edited"));
            update(changed);
            stored[index] = changed;
        } else {
            const TextMessage gone = stored.takeAt(random.bounded(stored.size()));
            // Does nothing when the deleted message was a comment. The comments of a deleted
            // top-level message stay in stored and become orphans.
            topLevel.removeAll(gone.textMessageId());
            remove(gone.textMessageId());
        }
        for (const qint64 cachedRoomId : { 10, 20 }) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", room " << cachedRoomId);
            expectSameChart(
                chart(cachedRoomId), storageDao()->discussionChartByRoomId(cachedRoomId));
            // The comparisons do not stop the test, so it ends at the first step that differs;
            // otherwise the same difference would be reported again on the following steps.
            if (testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST_F(DiscussionChartCacheTest, AFailedLoadCachesNothing)
{
    store(message(1, 1, 10));
    renameTable(QStringLiteral("TEXT_MESSAGE"), QStringLiteral("AWAY"));
    EXPECT_THROW(chart(10), DataLayerException);
    // An empty chart kept after the failure would hide message 1 once the table is back.
    EXPECT_EQ(m_cache.size(), 0);

    renameTable(QStringLiteral("AWAY"), QStringLiteral("TEXT_MESSAGE"));
    EXPECT_EQ(chart(10).topLevelTextMessageIds(), FlatSet<qint64>({ 1 }));
}

// Builds the byte form of one chart: room id, top-level ids, then two nested lists. The children
// list alternates a parent id with the list of its comment ids, and the time list alternates a
// message id with its creation time.
QByteArray chartBytes(qint64 roomId, const QList<qint64>& topLevelIds, const ArgListBytes& children,
    const ArgListBytes& createdTimes)
{
    return ArgListBytes()
        .int64(roomId)
        .int64List(topLevelIds)
        .byteArray(children)
        .byteArray(createdTimes);
}

TEST_F(DiscussionChartCacheTest, WritesEachRoomIdWithItsChartBytes)
{
    // An empty cache writes no bytes at all, and restoring accepts that form in turn.
    EXPECT_EQ(m_cache.toByteArray(), QByteArray());

    store(message(1, 1, 20));
    store(message(2, 1, 20, 1));
    store(message(3, 1, 20, 1));
    store(message(4, 1, 20));
    ensureRoom(10);
    // Loaded in the order 20, 10, while the expected bytes begin with room 10, so the order of
    // loading does not show in the blob.
    chart(20);
    chart(10);

    // The order of the rooms is free; the cache writes them ascending.
    const QByteArray expected
        = ArgListBytes()
              .int64(10)
              .byteArray(chartBytes(10, {}, ArgListBytes(), ArgListBytes()))
              .int64(20)
              .byteArray(chartBytes(20, { 1, 4 }, ArgListBytes().int64(1).int64List({ 2, 3 }),
                  ArgListBytes()
                      .int64(1)
                      .int64(1000)
                      .int64(2)
                      .int64(2000)
                      .int64(3)
                      .int64(3000)
                      .int64(4)
                      .int64(4000)));
    EXPECT_EQ(m_cache.toByteArray(), expected);
}

TEST_F(DiscussionChartCacheTest, RestoresTheWholeIndexFromItsBlob)
{
    store(message(1, 1, 10));
    // Room 10 is cached before the restore, which has to replace the whole index and not add to
    // it.
    chart(10);

    // A second pair for the same room replaces the first.
    ASSERT_TRUE(m_cache.fromByteArray(
        ArgListBytes()
            .int64(30)
            .byteArray(chartBytes(30, { 5 }, ArgListBytes(), ArgListBytes().int64(5).int64(55)))
            .int64(40)
            .byteArray(
                chartBytes(40, { 8 }, ArgListBytes().int64(8).int64List({ 9 }), ArgListBytes()))
            .int64(30)
            .byteArray(chartBytes(30, { 6 }, ArgListBytes(), ArgListBytes().int64(6).int64(66)))));
    // Three pairs give two charts: room 30 comes twice and its later pair wins, and the chart of
    // room 10 is gone.
    EXPECT_EQ(m_cache.size(), 2);
    // Served from the restored charts: the table holds nothing for these rooms.
    EXPECT_EQ(chart(30).topLevelTextMessageIds(), FlatSet<qint64>({ 6 }));
    EXPECT_EQ(chart(30).textMessageIdToCreatedUtcMillisMap(), CreatedMap({ { 6, 66 } }));
    EXPECT_EQ(chart(40).topLevelToChildrenMap(), ChildrenMap({ { 8, { 9 } } }));
    EXPECT_EQ(m_cache.size(), 2);

    // A second cache restored from the written bytes must write the same bytes again, so nothing
    // is lost on the way.
    storage_cache_impl::DiscussionChartCache other(storageDao());
    ASSERT_TRUE(other.fromByteArray(m_cache.toByteArray()));
    EXPECT_EQ(other.toByteArray(), m_cache.toByteArray());

    // An empty blob is a valid index without rooms, so it succeeds and clears the cache.
    ASSERT_TRUE(m_cache.fromByteArray(QByteArray()));
    EXPECT_EQ(m_cache.size(), 0);
}

// One refused blob with the critical messages it must log, compared in full and in order. An empty
// list means that the refusal logs no critical message.
struct BrokenBlobCase
{
    const char* name;
    QByteArray blob;
    QStringList criticalTexts;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const BrokenBlobCase& row, std::ostream* os) { *os << row.name; }

class DiscussionChartCacheBrokenBlobTest : public DiscussionChartCacheTest,
                                           public testing::WithParamInterface<BrokenBlobCase>
{
};

TEST_P(DiscussionChartCacheBrokenBlobTest, RefusesTheBlobAndKeepsTheIndex)
{
    store(message(1, 1, 10));
    const DiscussionChart before = chart(10);

    // Starts after the chart is loaded, so only what the restore logs is compared.
    test_support::LogCapture capture;
    EXPECT_FALSE(m_cache.fromByteArray(GetParam().blob));
    EXPECT_EQ(capture.texts(QtCriticalMsg), GetParam().criticalTexts);
    EXPECT_EQ(m_cache.size(), 1);
    expectSameChart(chart(10), before);
}

// A valid pair to put ahead of a broken one. A restore that applied pairs as it read them would
// already have taken in room 30 when it met the fault.
const QByteArray goodPair
    = ArgListBytes().int64(30).byteArray(chartBytes(30, { 5 }, ArgListBytes(), ArgListBytes()));

// The index in a message counts the arguments of the list being read. In RoomIdWithoutChart the
// good pair fills 0 and 1 and room id 40 is 2, so the absent chart is 3. For an unreadable chart
// the count starts again inside the nested list. The inner quotation marks belong to the logged
// text, and only some of the messages have them.
INSTANTIATE_TEST_SUITE_P(Rows, DiscussionChartCacheBrokenBlobTest,
    testing::Values(BrokenBlobCase { "NotAnArgumentList", QByteArray("\x08\x01\x02", 3),
                        { QStringLiteral("\"Cannot create ArgList from QByteArray\"") } },
        BrokenBlobCase { "RoomIdIsNoInt64",
            ArgListBytes().byteArray(chartBytes(30, { 5 }, ArgListBytes(), ArgListBytes())),
            { QStringLiteral("\"Cannot read qint64 by index 0\"") } },
        BrokenBlobCase { "RoomIdWithoutChart", ArgListBytes().raw(goodPair).int64(40),
            { QStringLiteral("\"Cannot read QByteArray by index 3\"") } },
        // The null chart: refused, and nothing of its own is logged.
        BrokenBlobCase {
            "EmptyChart", ArgListBytes().raw(goodPair).int64(40).byteArray(QByteArray()), {} },
        BrokenBlobCase { "UnreadableChart",
            ArgListBytes().int64(40).byteArray(ArgListBytes().int16(1)),
            { QStringLiteral("Cannot read qint64 by index 0") } },
        BrokenBlobCase { "UnreadableChildren",
            ArgListBytes().int64(40).byteArray(
                chartBytes(40, { 8 }, ArgListBytes().int64(8), ArgListBytes())),
            { QStringLiteral("Cannot read QList<qint64> by index 1") } },
        // Kept under room 40, a chart of room 41 would refuse every notice of room 40.
        BrokenBlobCase { "ChartOfAnotherRoom",
            ArgListBytes().int64(40).byteArray(
                chartBytes(41, { 8 }, ArgListBytes(), ArgListBytes())),
            {} }),
    [](const testing::TestParamInfo<BrokenBlobCase>& info) {
        // The name becomes part of the test's name, so it has to be unique among the rows and hold
        // only letters, digits and underscores.
        return std::string(info.param.name);
    });

} // namespace

} // namespace storage_cache_test
