/*
 * Checks how the derived caches behind the StorageCache facade survive a restart as one snapshot
 * row in the local data items. The fixture moves one database file between two states: plain
 * storage, where tests plant rows or make changes, and the facade, which reads the snapshot when
 * it is created and saves a new one when it is destroyed. The blob helpers build snapshots by
 * hand, valid or broken, and contentOf() takes a saved one apart again for comparison. Two
 * parameterized suites cover changes made between shutdown and start, and the ways in which a row
 * can be unreadable. Expected log lines are part of the checks, so rewording a message in the
 * cache breaks tests here.
 */
#include "storage_cache/src/impl/StorageCacheImpl.h"

#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "model/permissions_options/src/ServerProperty.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/LocalDataItem.h"
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"
#include "storage/src/AttachmentUploadTaskDao.h"
#include "storage/src/LocalDataItemDao.h"
#include "storage/src/ServerPropertyDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "storage_cache/src/StorageCache.h"
#include "storage_cache/src/impl/StorageCacheUtil.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageSummaryChecksumCache.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QCryptographicHash>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using storage_cache_impl::StorageCacheImpl;
using storage_cache_impl::StorageCacheUtil;
using storage_cache_test::CacheTestStorage;
using storage_cache_test::makeTextMessage;

// Taken from the cache class so that the expected sizes follow its bound. The tests below need it
// to be at least 2, because one reads the second kept page size, and below 100, because another
// plants 100 page sizes and expects some to be dropped.
constexpr qsizetype kMaxPageSizesPerRoom
    = storage_cache_impl::TextMessageSummaryChecksumCache::MaxPageSizesPerRoom;

// Logged last when a snapshot is rejected, after the line that tells the cause, if there is one.
const QString loadFailureLine
    = QStringLiteral("Can't deserialize StorageCacheImpl, app start may slow down");

QByteArray sha1(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Runs fill on a fresh list before returning, so lambdas passed in may capture locals by
// reference.
QByteArray args(const std::function<void(ArgList*)>& fill)
{
    ArgList list;
    fill(&list);
    return list.data();
}

// Writes the elements in the order given. A snapshot payload relies on this, because its three
// parts are told apart by position alone.
QByteArray payloadOf(const QList<QByteArray>& elements)
{
    return args([&](ArgList* list) {
        for (const QByteArray& element : elements) {
            list->appendByteArray(element);
        }
    });
}

// Takes version and digest separately so that a test can make one of them wrong while the rest
// stays valid.
QByteArray outerBlob(qint16 version, const QByteArray& payload, const QByteArray& digest)
{
    return args([&](ArgList* list) {
        list->appendInt16(version);
        list->appendByteArray(payload);
        list->appendByteArray(digest);
    });
}

// Wraps a payload with version 1 and its matching digest. The digest covers the payload but not
// the version, and a payload damaged on purpose still passes the checksum when it is wrapped here.
QByteArray outerBlob(const QByteArray& payload) { return outerBlob(1, payload, sha1(payload)); }

// The worked example: three empty ByteArray elements, and the outer blob around them.
const QByteArray emptyPayload = QByteArray::fromHex("180000000018000000001800000000");
QByteArray emptyOuterBlob()
{
    // The version takes 3 bytes, 04 and then 1 as a little-endian 16-bit number. The payload
    // follows as 18, the length 0f000000 and 15 bytes, which are three empty elements of 5 bytes.
    // The digest follows as 18, the length 14000000 and 20 bytes. Together that is 3 + 5 + 15 + 5
    // + 20 = 48 bytes.
    return QByteArray::fromHex("040100"
                               "180f000000")
        + emptyPayload + QByteArray::fromHex("1814000000") + sha1(emptyPayload);
}

// One summary, for user 2 with messages 101 and 104 in room 1. The fixture stores no message 104,
// so this content cannot have been computed from its table.
QByteArray unreadSummaryBlob()
{
    return payloadOf(
        { UnreadTextMessagesSummary(2, { { 1, FlatSet<qint64> { 101, 104 } } }).toByteArray() });
}

// Charts are stored as pairs of a room id and the chart's bytes, which is the order contentOf()
// reads them in.
QByteArray discussionChartBlob()
{
    const DiscussionChart chart(1, FlatSet<qint64> { 101 }, { { 101, FlatSet<qint64> { 103 } } },
        { { 101, 101000 }, { 103, 103000 } });
    return args([&](ArgList* list) {
        list->appendInt64(1);
        list->appendByteArray(chart.toByteArray());
    });
}

// Room 1, page size 2, and 20 equal bytes in place of a real digest, so a restored value can be
// told from one computed from the table.
QByteArray summaryChecksumBlob()
{
    return StorageCacheUtil::toByteArray(
        QHash<qint64, QHash<qint64, QByteArray>> { { 1, { { 2, QByteArray(20, 'c') } } } });
}

// The order is fixed: unread summaries, discussion charts, summary checksums. contentOf() reads
// the parts in the same order.
QByteArray contentPayload()
{
    return payloadOf({ unreadSummaryBlob(), discussionChartBlob(), summaryChecksumBlob() });
}

/// What a snapshot holds, independent of the order of the entries of its hash-based lists.
struct SnapshotContent
{
    // Summaries are kept as opaque bytes in a set, so their order in the list does not matter
    // while the bytes of a single summary must still match exactly.
    QSet<QByteArray> unreadSummaries;
    QMap<qint64, QByteArray> discussionCharts;
    QHash<qint64, QHash<qint64, QByteArray>> summaryChecksums;

    bool operator==(const SnapshotContent& other) const = default;
    bool isEmpty() const
    {
        return unreadSummaries.isEmpty() && discussionCharts.isEmpty()
            && summaryChecksums.isEmpty();
    }
};

// Reads past the version without checking it and never looks at the digest, so it suits blobs that
// are expected to be well formed. A read error is reported as a test failure at the end, and the
// content gathered so far is still returned.
SnapshotContent contentOf(const QByteArray& blob)
{
    SnapshotContent content;
    ArgReader outer(blob);
    outer.nextInt16();
    ArgReader payload(outer.nextByteArray());
    ArgReader unread(payload.nextByteArray());
    while (unread.hasNext()) {
        content.unreadSummaries.insert(unread.nextByteArray());
    }
    ArgReader charts(payload.nextByteArray());
    while (charts.hasNext()) {
        const qint64 roomId = charts.nextInt64();
        content.discussionCharts.insert(roomId, charts.nextByteArray());
    }
    // EXPECT and not ASSERT, here and below: the fatal macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(
        StorageCacheUtil::fromByteArray(payload.nextByteArray(), &content.summaryChecksums));
    EXPECT_FALSE(outer.hasError() || payload.hasError() || unread.hasError() || charts.hasError());
    return content;
}

// Keeps one database file that is open either as plain storage in m_storage or through the facade
// in m_facade. A test starts in the plain state, and createFacade() and shutDown() switch between
// the two.
class StorageCacheSnapshotTest : public ::testing::Test
{
protected:
    StorageCacheSnapshotTest()
    {
        // Users 1 and 2, rooms 1 and 2, messages 101 (user 1, room 1) and 102 (user 2, room 2);
        // user 2 is a member of both rooms and has a comment on 101.
        m_storage.storeReferencedRows(2);
        UserToRoomRelationDao* memberships = m_storage.storage()->userToRoomRelationDao();
        for (auto [userId, roomId] : { std::pair { 1, 1 }, { 2, 1 }, { 2, 2 } }) {
            memberships->insertOrReplaceUserToRoomRelation(
                UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
        }
        // Has to follow storeReferencedRows(), since message 103 refers to message 101. The
        // comment gives the discussion chart of room 1 something to hold besides 101.
        m_storage.storage()->textMessageDao()->insertTextMessage(makeTextMessage(103, 2, 1, 101));
    }

    // Hands the plain storage over to the new facade, which loads the snapshot as it is created.
    // Call shutDown() before calling this again: the argument is evaluated before reset() destroys
    // the old facade, so the new one would start before the old one had saved.
    StorageCacheImpl* createFacade()
    {
        m_facade.reset(StorageCache::createImpl(m_storage.release(), nullptr));
        return static_cast<StorageCacheImpl*>(m_facade.get());
    }

    /// Shuts the facade down (which saves) and opens the plain storage on the file again.
    void shutDown()
    {
        // The facade has to be gone before the file is opened again, because its destruction
        // writes the snapshot that the plain storage is then expected to find.
        m_facade.reset();
        m_storage.open();
    }

    // Needs the plain storage, so call it before createFacade() or after shutDown().
    void storeSnapshotRow(qint64 id, const QByteArray& data) const
    {
        m_storage.storage()->localDataItemDao()->insertOrReplaceLocalDataItem(
            LocalDataItem(id, LocalDataItemDataType::StorageCache, data));
    }

    // Reads the rows through a connection of its own, so it works in both states of the fixture,
    // even while the facade holds the storage. Rows come back in ascending id order.
    QList<QByteArray> snapshotRows() const
    {
        CacheTestStorage::endPass();
        SQLiteDatabase database(m_storage.path());
        // The type is written as the number 2 here, while storeSnapshotRow() uses the enum value.
        // Both have to mean the same type, or the checks for an empty result would pass without
        // having looked at the snapshot rows.
        SQLiteStatementWrapper select(QStringLiteral("SELECT DATA FROM LOCAL_DATA_ITEM WHERE "
                                                     "DATA_TYPE = 2 ORDER BY LOCAL_DATA_ITEM_ID"),
            &database);
        QList<QByteArray> rows;
        while (select.nextRow()) {
            rows.append(select.nextByteArray());
        }
        return rows;
    }

    // An underscore matches any character in LIKE, so it is escaped to count just the triggers
    // whose names begin with a literal ON_. The doubled backslashes reach SQLite as single ones.
    qint64 snapshotTriggerCount() const
    {
        return m_storage.scalarBehindTheBack(QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger' AND name LIKE 'ON\\_%' "
            "ESCAPE '\\'"));
    }

    /// Fills the three covered caches by asking the derived queries through the facade.
    struct DerivedAnswers
    {
        UnreadTextMessagesSummary unread;
        QByteArray chart;
        QByteArray checksum;
    };
    // Asks for user 2's unread summary, room 1's discussion chart and room 1's checksum for page
    // size 2. Asking has a side effect that tests rely on: afterwards the caches are no longer
    // empty. It needs a facade, so it cannot be called after shutDown().
    DerivedAnswers askDerivedQueries() const
    {
        TextMessageDao* textMessages = m_facade->textMessageDao();
        return { textMessages->unreadTextMessagesSummaryByUserId(2),
            textMessages->discussionChartByRoomId(1).toByteArray(),
            textMessages->textMessageSummaryChecksum(1, 2) };
    }

    CacheTestStorage m_storage;
    std::unique_ptr<StorageCache> m_facade;
};

TEST_F(StorageCacheSnapshotTest, EmptyCachesGiveThe48ByteBlob)
{
    StorageCacheImpl* facade = createFacade();
    const QByteArray expected = emptyOuterBlob();
    ASSERT_EQ(expected.size(), 48);
    // Bytes can be compared directly here because empty caches have no entries whose order could
    // vary.
    EXPECT_EQ(facade->toByteArray(), expected);

    shutDown();
    EXPECT_EQ(snapshotRows(), QList<QByteArray>({ expected }));
    const QList<LocalDataItem> items
        = m_storage.storage()->localDataItemDao()->selectLocalDataItemsByDataType(
            LocalDataItemDataType::StorageCache, -1);
    ASSERT_EQ(items.size(), 1);
    // The save has to pick an id for the row itself, and it must be a positive one.
    EXPECT_GT(items.at(0).localDataItemId(), 0);
}

TEST_F(StorageCacheSnapshotTest, TheDigestIsTheSha1OverTheListInOrder)
{
    // The well-known SHA-1 of no input at all, which an empty list must give.
    EXPECT_EQ(StorageCacheImpl::checksum({}).toHex(),
        QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    // The elements are hashed one after another with no separator or length between them, so "ab",
    // "" and "c" give the digest of "abc".
    EXPECT_EQ(StorageCacheImpl::checksum({ "ab", "", "c" }), sha1("abc"));
    EXPECT_EQ(StorageCacheImpl::checksum({ emptyPayload }).size(), 20);
}

TEST_F(StorageCacheSnapshotTest, AClearedFacadeSavesTheSnapshotOfEmptyCaches)
{
    createFacade();
    askDerivedQueries();
    // Makes sure there was something to clear. Without this check the test would also pass if the
    // queries had never filled the caches.
    ASSERT_FALSE(
        contentOf(static_cast<StorageCacheImpl*>(m_facade.get())->toByteArray()).isEmpty());
    m_facade->clearCache();
    shutDown();
    EXPECT_EQ(snapshotRows(), QList<QByteArray>({ emptyOuterBlob() }));
}

// The derived state comes back from the snapshot, not from the table: a change that the
// triggers were kept from seeing proves it.
TEST_F(StorageCacheSnapshotTest, ARestartRestoresTheDerivedStateSavedAtShutdown)
{
    StorageCacheImpl* facade = createFacade();
    const DerivedAnswers saved = askDerivedQueries();
    const QByteArray savedBlob = facade->toByteArray();
    shutDown();
    EXPECT_EQ(snapshotRows().size(), 1);
    // Shutting down leaves the triggers in the file together with the row. Adding or removing a
    // trigger changes this number, here and in TheStartDropsTheTriggersWithTheRow.
    EXPECT_EQ(snapshotTriggerCount(), 36);
    m_storage.close();

    // The names are collected first and dropped later, so that the reading statement and its
    // connection are closed by the end of the inner block, before the schema changes.
    QString dropTriggers;
    {
        SQLiteDatabase database(m_storage.path());
        SQLiteStatementWrapper select(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = "
                                                     "'trigger' AND name LIKE 'ON_%'"),
            &database);
        while (select.nextRow()) {
            dropTriggers
                += QStringLiteral("DROP TRIGGER ") + select.nextString() + QLatin1Char(';');
        }
    }
    // The drops come first in the string, so the insert fires no trigger and the snapshot row
    // stays. Message 104 from user 1 in room 1 would change the three answers if they were
    // computed from the table.
    m_storage.execBehindTheBack(dropTriggers
        + QStringLiteral("INSERT INTO TEXT_MESSAGE VALUES (104, 1, 1, 0, 0, 1, 'new', x'', "
                         "104000, 104001)"));

    m_storage.open();
    test_support::LogCapture log;
    facade = createFacade();
    // The filter picks out the cache's own debug lines, and comparing whole lists also checks
    // their order.
    EXPECT_EQ(log.texts(QtDebugMsg).filter(QStringLiteral("🔥")),
        QStringList({ QStringLiteral("🔥 LOADING CACHE"), QStringLiteral("🔥 CACHE LOADED") }));
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    // Used once: the row is gone at the start.
    EXPECT_TRUE(snapshotRows().isEmpty());

    EXPECT_EQ(contentOf(facade->toByteArray()), contentOf(savedBlob));
    const DerivedAnswers restored = askDerivedQueries();
    EXPECT_EQ(restored.unread, saved.unread);
    EXPECT_EQ(restored.chart, saved.chart);
    EXPECT_EQ(restored.checksum, saved.checksum);

    // Recomputed from the table, each answer has changed.
    facade->clearCache();
    // Shows that message 104 does matter to these queries. If the answers were the same here, the
    // equalities above would prove nothing about where they came from.
    const DerivedAnswers recomputed = askDerivedQueries();
    EXPECT_NE(recomputed.unread, saved.unread);
    EXPECT_NE(recomputed.chart, saved.chart);
    EXPECT_NE(recomputed.checksum, saved.checksum);
}

TEST_F(StorageCacheSnapshotTest, TheStartDropsTheTriggersWithTheRow)
{
    createFacade();
    shutDown();
    EXPECT_EQ(snapshotTriggerCount(), 36);
    createFacade();
    // Reads the schema while the facade is running: the triggers are gone as soon as it has
    // started, not when it next saves.
    EXPECT_EQ(snapshotTriggerCount(), 0);

    // A write of the new run therefore leaves the next snapshot alone.
    m_facade->userDao()->insertOrReplaceUser(
        storage_cache_test::makeUser(9, QStringLiteral("nine")));
    shutDown();
    // Created after the shutdown, so the log holds the lines of the last start and not those of
    // the earlier ones.
    test_support::LogCapture log;
    createFacade();
    EXPECT_TRUE(log.texts(QtDebugMsg).contains(QStringLiteral("🔥 CACHE LOADED")));
}

TEST_F(StorageCacheSnapshotTest, ASaveRightAfterARestoreWritesTheSameContent)
{
    storeSnapshotRow(7, outerBlob(contentPayload()));
    StorageCacheImpl* facade = createFacade();
    // Saved before any query is made, so whatever it holds came from the planted row.
    const QByteArray resaved = facade->toByteArray();
    EXPECT_EQ(contentOf(resaved), contentOf(outerBlob(contentPayload())));
    // Rules out that the two sides matched because both were empty.
    EXPECT_FALSE(contentOf(resaved).isEmpty());

    shutDown();
    ASSERT_EQ(snapshotRows().size(), 1);
    EXPECT_EQ(contentOf(snapshotRows().at(0)), contentOf(outerBlob(contentPayload())));
}

TEST_F(StorageCacheSnapshotTest, ARoomsPageSizesAreSavedWithinTheBoundAndRestoredInTheirOrder)
{
    StorageCacheImpl* facade = createFacade();
    // Asks for 1000 page sizes in ascending order, 2 to 1001, so the largest ones are the most
    // recently used.
    for (int pageSize = 2; pageSize < 1002; ++pageSize) {
        facade->textMessageDao()->textMessageSummaryChecksum(1, pageSize);
    }
    // A page size in another room. It must neither push out one of room 1's sizes nor be pushed
    // out by them, because the bound applies to one room at a time.
    facade->textMessageDao()->textMessageSummaryChecksum(2, 10);
    const SnapshotContent saved = contentOf(facade->toByteArray());
    QList<qint64> kept = saved.summaryChecksums.value(1).keys();
    // keys() of a QHash comes in no fixed order, so it is sorted before it is compared with the
    // ascending list.
    std::sort(kept.begin(), kept.end());
    QList<qint64> mostRecent;
    // The last sizes asked for, as many as the bound allows. With a bound of 10, for example,
    // these would be 992 to 1001.
    for (qint64 pageSize = 1002 - kMaxPageSizesPerRoom; pageSize < 1002; ++pageSize) {
        mostRecent.append(pageSize);
    }
    EXPECT_EQ(kept, mostRecent);
    EXPECT_EQ(saved.summaryChecksums.value(2).keys(), QList<qint64> { 10 });

    shutDown();
    facade = createFacade();
    EXPECT_EQ(contentOf(facade->toByteArray()), saved);
    // The order of use came back too: one more page size pushes out the least recent one.
    facade->textMessageDao()->textMessageSummaryChecksum(1, 5000);
    const QHash<qint64, QByteArray> after
        = contentOf(facade->toByteArray()).summaryChecksums.value(1);
    EXPECT_EQ(after.size(), kMaxPageSizesPerRoom);
    // The smallest kept size was asked for longest ago, so it has to go. The next one must stay,
    // which shows that exactly the one place needed was freed.
    EXPECT_FALSE(after.contains(mostRecent.constFirst()));
    EXPECT_TRUE(after.contains(mostRecent.at(1)));
    EXPECT_TRUE(after.contains(5000));
}

TEST_F(StorageCacheSnapshotTest, ASnapshotWithMorePageSizesThanTheBoundLoadsWithinIt)
{
    QHash<qint64, QHash<qint64, QByteArray>> summaryChecksums;
    for (qint64 pageSize = 2; pageSize < 102; ++pageSize) {
        // The fill byte follows the page size, so a digest that came back under the wrong size
        // would be noticed below.
        summaryChecksums[1].insert(pageSize, QByteArray(20, char(pageSize)));
    }
    // Every size of 1 or less cuts a room alike, so they come back as one.
    for (const qint64 pageSize : { 0, -3, 1 }) {
        // The three sizes share one digest, so the result does not depend on which of them is read
        // last.
        summaryChecksums[2].insert(pageSize, QByteArray(20, 'z'));
    }
    summaryChecksums[2].insert(7, QByteArray(20, 'y'));
    storeSnapshotRow(
        7, outerBlob(payloadOf({ {}, {}, StorageCacheUtil::toByteArray(summaryChecksums) })));

    test_support::LogCapture log;
    StorageCacheImpl* facade = createFacade();
    // Going over the bound is no load error. The surplus is dropped without a critical line.
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    const QHash<qint64, QHash<qint64, QByteArray>> restored
        = contentOf(facade->toByteArray()).summaryChecksums;
    const QHash<qint64, QByteArray> room1 = restored.value(1);
    EXPECT_EQ(room1.size(), kMaxPageSizesPerRoom);
    for (auto it = room1.cbegin(); it != room1.cend(); ++it) {
        // Which sizes survive is left open, since the order in the blob comes from a QHash. Those
        // that do must still have their own digest.
        EXPECT_EQ(it.value(), summaryChecksums.value(1).value(it.key())) << it.key();
    }
    EXPECT_EQ(restored.value(2),
        (QHash<qint64, QByteArray> { { 1, QByteArray(20, 'z') }, { 7, QByteArray(20, 'y') } }));
    // Answered from the snapshot, not from the table.
    EXPECT_EQ(facade->textMessageDao()->textMessageSummaryChecksum(2, -8), QByteArray(20, 'z'));
}

TEST_F(StorageCacheSnapshotTest, OfTwoRowsBothGoAndOnlyTheNewestIsRestored)
{
    // The older row is valid and the newer one is not. The load must not fall back to the older
    // one, so the caches end up empty.
    storeSnapshotRow(100, outerBlob(contentPayload()));
    storeSnapshotRow(200, QByteArray("\xff\xff"));
    test_support::LogCapture log;
    createFacade();
    // value() gives an empty string for an index out of range, so an empty log fails the
    // comparison instead of going out of bounds.
    EXPECT_EQ(log.texts(QtCriticalMsg).value(log.texts(QtCriticalMsg).size() - 1), loadFailureLine);
    EXPECT_TRUE(snapshotRows().isEmpty());
    EXPECT_EQ(static_cast<StorageCacheImpl*>(m_facade.get())->toByteArray(), emptyOuterBlob());

    shutDown();
    // The shutdown has just saved a row for the empty caches. It has to go, or it would be a third
    // row competing with the two planted next.
    m_storage.storage()->localDataItemDao()->deleteLocalDataItemsByDataType(
        LocalDataItemDataType::StorageCache);
    storeSnapshotRow(300, QByteArray("\xff\xff"));
    storeSnapshotRow(400, outerBlob(contentPayload()));
    log.clear();
    StorageCacheImpl* facade = createFacade();
    // No critical line at all, so the broken older row was not even tried.
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    EXPECT_TRUE(snapshotRows().isEmpty());
    EXPECT_EQ(contentOf(facade->toByteArray()), contentOf(outerBlob(contentPayload())));
}

// One thing done to the plain storage between a shutdown and the next start, and whether the
// snapshot should outlive it.
struct ChangeCase
{
    const char* name;
    std::function<void(StorageImpl*)> change;
    bool isSnapshotKept;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages.
// Without it the parameter would be shown as raw bytes.
void PrintTo(const ChangeCase& value, std::ostream* os) { *os << value.name; }

class StorageCacheSnapshotChangeTest : public StorageCacheSnapshotTest,
                                       public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(StorageCacheSnapshotChangeTest, AnyChangeBetweenShutdownAndStartDiscardsTheSnapshot)
{
    createFacade();
    // Fills the caches before they are saved, so that an empty result at the end can only mean
    // that the snapshot was not used.
    askDerivedQueries();
    shutDown();
    // Runs on the reopened plain storage with the triggers from the shutdown still in place, and
    // these are what makes a write discard the snapshot.
    GetParam().change(m_storage.storage());

    test_support::LogCapture log;
    createFacade();
    EXPECT_EQ(log.texts(QtDebugMsg).filter(QStringLiteral("🔥")),
        QStringList({ QStringLiteral("🔥 LOADING CACHE"),
            GetParam().isSnapshotKept ? QStringLiteral("🔥 CACHE LOADED")
                                      : QStringLiteral("🔥 CACHE IS EMPTY") }));
    // A discarded snapshot is a normal start with empty caches, not a failure.
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    EXPECT_EQ(contentOf(static_cast<StorageCacheImpl*>(m_facade.get())->toByteArray()).isEmpty(),
        !GetParam().isSnapshotKept);
}

// The rule is wider than the tables behind the cached answers: an upload task, a server property
// or an id that is allocated without storing a room discards the snapshot too. Reading keeps it.
// The last argument turns the case name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Changes, StorageCacheSnapshotChangeTest,
    ::testing::Values(ChangeCase { "Nothing", [](StorageImpl*) {}, true },
        ChangeCase { "ReadsOnly",
            [](StorageImpl* storage) {
                storage->userDao()->selectAllUsers();
                storage->textMessageDao()->discussionChartByRoomId(1);
            },
            true },
        ChangeCase { "UserStored",
            [](StorageImpl* storage) {
                storage->userDao()->insertOrReplaceUser(
                    storage_cache_test::makeUser(9, QStringLiteral("nine")));
            },
            false },
        ChangeCase {
            "IdAllocated", [](StorageImpl* storage) { storage->roomDao()->nextRoomId(); }, false },
        ChangeCase { "TextMessageStored",
            [](StorageImpl* storage) {
                storage->textMessageDao()->insertTextMessage(makeTextMessage(105, 1, 1));
            },
            false },
        ChangeCase { "MembershipDeleted",
            [](StorageImpl* storage) {
                storage->userToRoomRelationDao()->deleteUserToRoomRelationByUserIdAndRoomId(2, 2);
            },
            false },
        ChangeCase { "TaskStored",
            [](StorageImpl* storage) {
                storage->attachmentUploadTaskDao()->insertOrReplaceAttachmentUploadTask(
                    AttachmentUploadTask(201, QStringLiteral("/up"),
                        AttachmentUploadTaskState(AttachmentUploadTaskState::Active)));
            },
            false },
        ChangeCase { "ServerPropertyStored",
            [](StorageImpl* storage) {
                storage->serverPropertyDao()->insertOrReplaceServerProperty(
                    ServerProperty::fromServerId("id"));
            },
            false }),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// One stored row and what the load must make of it.
struct RestoreCase
{
    const char* name;
    // A function, so the bytes are built when the test runs and not when the cases are registered.
    std::function<QByteArray()> data;
    /// The critical lines before the load's failure line; exact texts or, where the line is
    /// another class's, a fragment of it.
    QStringList criticals;
    bool isExact;
    // False means that the load's failure line must come last among the critical lines. It is then
    // left out of the list above.
    bool isRestored;
    // Tells the full content from empty caches. EmptyCaches is the case that is restored without
    // an error and still has no content.
    bool hasContent;
};

void PrintTo(const RestoreCase& value, std::ostream* os) { *os << value.name; }

class StorageCacheSnapshotRestoreTest : public StorageCacheSnapshotTest,
                                        public ::testing::WithParamInterface<RestoreCase>
{
};

TEST_P(StorageCacheSnapshotRestoreTest, RestoresAllOrNothingAndUsesTheRowOnce)
{
    const RestoreCase& restore = GetParam();
    storeSnapshotRow(7, restore.data());

    test_support::LogCapture log;
    StorageCacheImpl* facade = createFacade();
    QStringList criticals = log.texts(QtCriticalMsg);
    if (!restore.isRestored) {
        // Fatal, because takeLast() must not be called on an empty list. Taking the failure line
        // off leaves the lines that tell the cause.
        ASSERT_FALSE(criticals.isEmpty());
        EXPECT_EQ(criticals.takeLast(), loadFailureLine);
    }
    // Fatal as well, because the loop below uses one index for both lists.
    ASSERT_EQ(criticals.size(), restore.criticals.size()) << criticals.join(u'\n').toStdString();
    for (qsizetype i = 0; i < criticals.size(); ++i) {
        if (restore.isExact) {
            EXPECT_EQ(criticals.at(i), restore.criticals.at(i));
        } else {
            EXPECT_TRUE(criticals.at(i).contains(restore.criticals.at(i)))
                << criticals.at(i).toStdString();
        }
    }
    // The same two lines are expected when the load fails. "CACHE LOADED" therefore tells that a
    // row was found, not that its content was accepted.
    EXPECT_EQ(log.texts(QtDebugMsg).filter(QStringLiteral("🔥")),
        QStringList({ QStringLiteral("🔥 LOADING CACHE"), QStringLiteral("🔥 CACHE LOADED") }));
    // A rejected row is removed too, so the next start does not stumble over it again.
    EXPECT_TRUE(snapshotRows().isEmpty());

    if (restore.hasContent) {
        EXPECT_EQ(contentOf(facade->toByteArray()), contentOf(outerBlob(contentPayload())));
    } else {
        // Nothing half-restored is left behind.
        EXPECT_EQ(facade->toByteArray(), emptyOuterBlob());
    }
}

// Some messages appear in the log within double quotes, the way QDebug prints a QString, and the
// exact comparison has to include them.
QByteArray quoted(const char* text) { return QByteArray("\"") + text + "\""; }

// Flips the lowest bit, so the byte is sure to differ while the length stays the same. The array
// is taken by value, which leaves the caller's bytes as they were. The index must lie within the
// array.
QByteArray withByteFlipped(QByteArray bytes, qsizetype index)
{
    bytes[index] = char(bytes.at(index) ^ 0x01);
    return bytes;
}

// The cases follow the order in which a load can fail: the outer list, the version, missing or
// mistyped elements, the digest, and then the parts inside the payload. The rows that must be
// accepted come last.
INSTANTIATE_TEST_SUITE_P(Rows, StorageCacheSnapshotRestoreTest,
    ::testing::Values(RestoreCase { "NoArgumentList", [] { return QByteArray("\xff\xff"); },
                          { QString::fromLatin1(quoted("Cannot create ArgList from QByteArray")) },
                          true, false, false },
        RestoreCase { "EmptyData", [] { return QByteArray(); },
            { QString::fromLatin1(quoted("Cannot read qint16 by index 0")) }, true, false, false },
        RestoreCase { "FirstElementNoInt16",
            [] {
                // Holds the right number 1 but as a qint64. Elements carry their kind, and a
                // reader asking for a qint16 does not convert.
                return args([](ArgList* list) {
                    list->appendInt64(1);
                    list->appendByteArray(emptyPayload);
                    list->appendByteArray(sha1(emptyPayload));
                });
            },
            { QString::fromLatin1(quoted("Cannot read qint16 by index 0")) }, true, false, false },
        RestoreCase { "VersionTwo", [] { return outerBlob(2, emptyPayload, sha1(emptyPayload)); },
            { QStringLiteral("Wrong serialization version: 2 ,  1 expected") }, true, false,
            false },
        RestoreCase { "VersionZero", [] { return outerBlob(0, emptyPayload, sha1(emptyPayload)); },
            { QStringLiteral("Wrong serialization version: 0 ,  1 expected") }, true, false,
            false },
        RestoreCase { "PayloadMissing",
            [] { return args([](ArgList* list) { list->appendInt16(1); }); },
            { QString::fromLatin1(quoted("Cannot read QByteArray by index 1")) }, true, false,
            false },
        RestoreCase { "DigestMissing",
            [] {
                return args([](ArgList* list) {
                    list->appendInt16(1);
                    list->appendByteArray(contentPayload());
                });
            },
            { QString::fromLatin1(quoted("Cannot read QByteArray by index 2")) }, true, false,
            false },
        RestoreCase { "PayloadOfAnotherKind",
            [] {
                return args([](ArgList* list) {
                    list->appendInt16(1);
                    list->appendInt64(15);
                    list->appendByteArray(sha1(emptyPayload));
                });
            },
            { QString::fromLatin1(quoted("Cannot read QByteArray by index 1")) }, true, false,
            false },
        RestoreCase { "PayloadByteChanged",
            [] {
                // The digest is that of the unchanged payload, so the lengths and the outer
                // structure are fine and just the checksum can notice the change.
                return outerBlob(1, withByteFlipped(contentPayload(), 30), sha1(contentPayload()));
            },
            { QStringLiteral("Checksum mismatch") }, true, false, false },
        RestoreCase { "DigestByteChanged",
            [] {
                // Index 19 is the last of the 20 digest bytes, so a comparison that stopped early
                // would miss it.
                return outerBlob(1, contentPayload(), withByteFlipped(sha1(contentPayload()), 19));
            },
            { QStringLiteral("Checksum mismatch") }, true, false, false },
        RestoreCase { "DigestShort",
            [] { return outerBlob(1, contentPayload(), sha1(contentPayload()).left(19)); },
            { QStringLiteral("Checksum mismatch") }, true, false, false },
        RestoreCase { "PayloadOfTwoElements",
            [] {
                // From here on the digest matches the payload, so the load gets past the checksum
                // and fails on the parts themselves. With two parts present, the third is missing
                // at index 2.
                return outerBlob(payloadOf({ unreadSummaryBlob(), discussionChartBlob() }));
            },
            { QStringLiteral("Cannot read QByteArray by index 2") }, false, false, false },
        RestoreCase { "EmptyUnreadSummaryElement",
            [] {
                // The first part is a list with one summary of no bytes, which is rejected with
                // nothing but the failure line. A part that is itself empty, as in EmptyCaches,
                // holds no summaries and is accepted.
                return outerBlob(payloadOf({ payloadOf({ QByteArray() }), {}, {} }));
            },
            {}, true, false, false },
        RestoreCase { "UnreadableDiscussionChart",
            [] {
                // The unread summaries before the broken chart are valid. They must not stay in
                // the cache once the chart fails.
                return outerBlob(payloadOf({ unreadSummaryBlob(), args([](ArgList* list) {
                                                list->appendInt64(1);
                                                list->appendByteArray("\xff\xff");
                                            }),
                    summaryChecksumBlob() }));
            },
            { QStringLiteral("Cannot create ArgList from QByteArray") }, false, false, false },
        RestoreCase { "UnreadableSummaryChecksums",
            [] {
                // The first two parts are valid and the last one is broken, so the load has to
                // hold back both until the third has been read.
                return outerBlob(
                    payloadOf({ unreadSummaryBlob(), discussionChartBlob(), "\xff\xff" }));
            },
            { QStringLiteral("Cannot create ArgList from QByteArray") }, false, false, false },
        RestoreCase { "EmptyCaches", [] { return emptyOuterBlob(); }, {}, true, true, false },
        RestoreCase { "Content", [] { return outerBlob(contentPayload()); }, {}, true, true, true },
        RestoreCase { "ElementsAfterTheDigestAreIgnored",
            [] {
                // Reads the valid blob back into a list in order to append to it. The additions
                // lie outside the payload, so the digest still matches.
                ArgList list;
                ArgList::fromByteArray(outerBlob(contentPayload()), &list);
                list.appendInt64(99);
                list.appendByteArray("more");
                return list.data();
            },
            {}, true, true, true },
        RestoreCase { "ElementsAfterTheThirdAreIgnored",
            [] {
                // Here the extra element is inside the payload and covered by the digest, and the
                // load still reads just the first three.
                return outerBlob(payloadOf(
                    { unreadSummaryBlob(), discussionChartBlob(), summaryChecksumBlob(), "more" }));
            },
            {}, true, true, true }),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return info.param.name; });

} // namespace
