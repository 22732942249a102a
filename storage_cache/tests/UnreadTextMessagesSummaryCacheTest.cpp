#include "storage_cache/src/impl/text_message_cache/UnreadTextMessagesSummaryCache.h"

#include "foundation/misc/src/DataLayerException.h"
#include "storage_cache/tests/TextMessageDerivedCacheTest.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

namespace storage_cache_test {

namespace {

using RoomMap = QMap<qint64, FlatSet<qint64>>;

class UnreadTextMessagesSummaryCacheTest : public TextMessageDerivedCacheTest
{
protected:
    UnreadTextMessagesSummaryCacheTest()
        : m_cache(storageDao(), storageCache())
    { }

    RoomMap rooms(qint64 userId)
    {
        return m_cache.unreadTextMessagesSummaryByUserId(userId).roomIdToUnreadTextMessageIds();
    }
    RoomMap storedRooms(qint64 userId)
    {
        return storageDao()
            ->unreadTextMessagesSummaryByUserId(userId)
            .roomIdToUnreadTextMessageIds();
    }

    void insert(const TextMessage& textMessage) { insertAndNotify(&m_cache, textMessage); }
    void update(const TextMessage& textMessage) { updateAndNotify(&m_cache, textMessage); }
    void remove(qint64 textMessageId) { deleteAndNotify(&m_cache, textMessageId); }

    storage_cache_impl::UnreadTextMessagesSummaryCache m_cache;
};

TEST_F(UnreadTextMessagesSummaryCacheTest, LoadsAUserOnceAndThenAnswersFromMemory)
{
    addMember(1, 10);
    addMember(1, 20);
    store(message(1, 2, 10));
    store(message(2, 2, 20, 0, { 1 }));
    store(message(3, 2, 30));
    store(message(4, 1, 10, 1));

    const UnreadTextMessagesSummary first = m_cache.unreadTextMessagesSummaryByUserId(1);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.userId(), 1);
    // The author's own comment counts: only a read stamp makes a message read.
    EXPECT_EQ(first.roomIdToUnreadTextMessageIds(), RoomMap({ { 10, { 1, 4 } } }));
    EXPECT_EQ(m_cache.size(), 1);

    // A row the cache was not told of shows that the second answer came from memory.
    store(message(5, 2, 10));
    EXPECT_EQ(m_cache.unreadTextMessagesSummaryByUserId(1), first);

    m_cache.clear();
    EXPECT_EQ(m_cache.size(), 0);
    EXPECT_EQ(rooms(1), RoomMap({ { 10, { 1, 4, 5 } } }));
}

TEST_F(UnreadTextMessagesSummaryCacheTest, AUserWithoutRoomsGetsAnEmptySummaryThatIsKept)
{
    ensureUser(1);
    const UnreadTextMessagesSummary summary = m_cache.unreadTextMessagesSummaryByUserId(1);
    EXPECT_FALSE(summary.isNull());
    EXPECT_TRUE(summary.roomIdToUnreadTextMessageIds().isEmpty());
    EXPECT_EQ(m_cache.size(), 1);
}

TEST_F(UnreadTextMessagesSummaryCacheTest, ANewMessageReachesOnlyCachedMembersWhoHaveNotReadIt)
{
    addMember(1, 10); // cached member, unread
    addMember(2, 10); // cached member, in the read stamps
    addMember(3, 20); // cached, not a member of the room
    addMember(4, 10); // member, never asked for
    store(message(1, 1, 10, 0, { 1, 2, 4 }));
    store(message(2, 3, 20));
    for (const qint64 userId : { 1, 2, 3 }) {
        m_cache.unreadTextMessagesSummaryByUserId(userId);
    }
    ASSERT_EQ(rooms(2), RoomMap());

    insert(message(3, 1, 10, 0, { 2 }));

    EXPECT_EQ(rooms(1), RoomMap({ { 10, { 3 } } }));
    // Read by the user and nothing else unread there: no empty entry is left for the room.
    EXPECT_EQ(rooms(2), RoomMap());
    EXPECT_EQ(rooms(3), RoomMap({ { 20, { 2 } } }));
    EXPECT_EQ(m_cache.size(), 3);
    EXPECT_EQ(rooms(4), RoomMap({ { 10, { 3 } } }));
}

TEST_F(UnreadTextMessagesSummaryCacheTest, ADeletedMessageLeavesEveryCachedUser)
{
    addMember(1, 10);
    addMember(2, 10);
    store(message(1, 3, 10));
    store(message(2, 3, 10));
    addMember(3, 20);
    store(message(3, 3, 20));
    for (const qint64 userId : { 1, 2, 3 }) {
        m_cache.unreadTextMessagesSummaryByUserId(userId);
    }
    // No longer a member: the cached summary still holds the room, and deletions still reach it.
    removeMember(2, 10);

    remove(1);
    EXPECT_EQ(rooms(1), RoomMap({ { 10, { 2 } } }));
    EXPECT_EQ(rooms(2), RoomMap({ { 10, { 2 } } }));
    EXPECT_EQ(rooms(3), RoomMap({ { 20, { 3 } } }));

    remove(2);
    EXPECT_EQ(rooms(1), RoomMap());
    EXPECT_EQ(rooms(2), RoomMap());
    EXPECT_EQ(rooms(3), RoomMap({ { 20, { 3 } } }));
}

TEST_F(UnreadTextMessagesSummaryCacheTest, AnUpdateFilesTheMessageWhereAnInsertionWould)
{
    addMember(1, 10);
    addMember(2, 10);
    addMember(1, 20);
    addMember(2, 20);
    store(message(1, 3, 10));
    store(message(2, 3, 10));
    m_cache.unreadTextMessagesSummaryByUserId(1);
    m_cache.unreadTextMessagesSummaryByUserId(2);

    // A read stamp of user 1 removes the id for user 1 only.
    update(message(1, 3, 10, 0, { 1 }));
    EXPECT_EQ(rooms(1), RoomMap({ { 10, { 2 } } }));
    EXPECT_EQ(rooms(2), RoomMap({ { 10, { 1, 2 } } }));

    // Moving the message moves its id, and the emptied room goes.
    update(message(2, 3, 20));
    EXPECT_EQ(rooms(1), RoomMap({ { 20, { 2 } } }));
    EXPECT_EQ(rooms(2), RoomMap({ { 10, { 1 } }, { 20, { 2 } } }));

    // Losing a read stamp makes the message unread again.
    update(message(1, 3, 10));
    EXPECT_EQ(rooms(1), RoomMap({ { 10, { 1 } }, { 20, { 2 } } }));
}

TEST_F(UnreadTextMessagesSummaryCacheTest, MarkingIdsReadRemovesThemForThatUserOnly)
{
    addMember(1, 10);
    addMember(1, 20);
    addMember(2, 10);
    for (const qint64 id : { 1, 2, 3 }) {
        store(message(id, 3, 10));
    }
    store(message(4, 3, 20));
    m_cache.unreadTextMessagesSummaryByUserId(1);
    m_cache.unreadTextMessagesSummaryByUserId(2);

    const FlatSet<qint64> read({ 1, 3, 4, 99 });
    storageDao()->setTextMessageReadTimestampsByTextMessageIds(read, 1, 5000);
    m_cache.removeAllTextMessageIds(1, read);
    EXPECT_EQ(rooms(1), RoomMap({ { 10, { 2 } } }));
    EXPECT_EQ(rooms(1), storedRooms(1));
    EXPECT_EQ(rooms(2), RoomMap({ { 10, { 1, 2, 3 } } }));

    // A user never asked for is not loaded by it.
    m_cache.removeAllTextMessageIds(7, read);
    EXPECT_EQ(m_cache.size(), 2);
}

TEST_F(UnreadTextMessagesSummaryCacheTest, MarkingNoIdsOnlyDropsRoomsThatWereAlreadyEmpty)
{
    // Only a snapshot can bring in an empty room entry.
    ASSERT_TRUE(m_cache.fromByteArray(ArgListBytes().byteArray(
        ArgListBytes().int64(5).int64(3).int64List({}).int64(4).int64List({ 7 }).int64(6).int64List(
            {}))));
    ASSERT_EQ(rooms(5), RoomMap({ { 3, {} }, { 4, { 7 } }, { 6, {} } }));

    m_cache.removeAllTextMessageIds(5, FlatSet<qint64>());
    EXPECT_EQ(rooms(5), RoomMap({ { 4, { 7 } } }));
}

TEST_F(UnreadTextMessagesSummaryCacheTest, MarkingARoomReadDropsItsEntry)
{
    addMember(1, 10);
    addMember(1, 20);
    addMember(2, 10);
    store(message(1, 3, 10));
    store(message(2, 3, 20));
    m_cache.unreadTextMessagesSummaryByUserId(1);
    m_cache.unreadTextMessagesSummaryByUserId(2);

    EXPECT_EQ(storageDao()->setReadTimestampsForUnreadTextMessagesInRoom(10, 1, 5000),
        FlatSet<qint64>({ 1 }));
    m_cache.removeTextMessageIdsByUserIdAndRoomId(1, 10);
    EXPECT_EQ(rooms(1), RoomMap({ { 20, { 2 } } }));
    EXPECT_EQ(rooms(2), RoomMap({ { 10, { 1 } } }));

    // A room without an entry, and a user never asked for, change nothing.
    m_cache.removeTextMessageIdsByUserIdAndRoomId(1, 30);
    EXPECT_EQ(rooms(1), RoomMap({ { 20, { 2 } } }));
    m_cache.removeTextMessageIdsByUserIdAndRoomId(9, 10);
    EXPECT_EQ(m_cache.size(), 2);
}

TEST_F(UnreadTextMessagesSummaryCacheTest, AFailedLoadLeavesNoEntryBehind)
{
    addMember(1, 10);
    store(message(1, 2, 10));
    renameTable(QStringLiteral("TEXT_MESSAGE"), QStringLiteral("AWAY"));
    EXPECT_THROW(m_cache.unreadTextMessagesSummaryByUserId(1), DataLayerException);
    EXPECT_EQ(m_cache.size(), 0);

    renameTable(QStringLiteral("AWAY"), QStringLiteral("TEXT_MESSAGE"));
    EXPECT_EQ(rooms(1), RoomMap({ { 10, { 1 } } }));
}

// Every notice keeps each cached summary equal to what the storage computes afresh, over a long
// mixed run in which rooms fill and empty again.
TEST_F(UnreadTextMessagesSummaryCacheTest, StaysEqualToTheStorageThroughAMixedRun)
{
    const QList<qint64> users = { 1, 2, 3, 4 };
    const QList<qint64> roomIds = { 10, 20, 30 };
    for (const qint64 userId : users) {
        for (const qint64 roomId : roomIds) {
            if ((userId + roomId / 10) % 3 != 0) {
                addMember(userId, roomId);
            }
        }
    }
    m_cache.unreadTextMessagesSummaryByUserId(1);
    m_cache.unreadTextMessagesSummaryByUserId(3);

    QRandomGenerator random(20240611);
    QList<qint64> stored;
    qint64 nextId = 1;
    const auto readers = [&]() {
        QList<qint64> result;
        for (const qint64 userId : users) {
            if (random.bounded(2) == 0) {
                result.append(userId);
            }
        }
        return result;
    };
    for (int step = 0; step < 300; ++step) {
        const int kind = stored.isEmpty() ? 0 : random.bounded(6);
        const qint64 userId = users.at(random.bounded(users.size()));
        const qint64 roomId = roomIds.at(random.bounded(roomIds.size()));
        QString what;
        if (kind <= 1) {
            insert(message(nextId, userId, roomId, 0, readers()));
            stored.append(nextId++);
            what = QStringLiteral("insert");
        } else if (kind == 2) {
            const qint64 id = stored.at(random.bounded(stored.size()));
            update(message(id, userId, roomId, 0, readers()));
            what = QStringLiteral("update");
        } else if (kind == 3) {
            remove(stored.takeAt(random.bounded(stored.size())));
            what = QStringLiteral("delete");
        } else if (kind == 4) {
            FlatSet<qint64> ids;
            for (int i = 0; i < 3; ++i) {
                ids.insert(stored.at(random.bounded(stored.size())));
            }
            storageDao()->setTextMessageReadTimestampsByTextMessageIds(ids, userId, 1);
            m_cache.removeAllTextMessageIds(userId, ids);
            what = QStringLiteral("read ids");
        } else {
            storageDao()->setReadTimestampsForUnreadTextMessagesInRoom(roomId, userId, 1);
            m_cache.removeTextMessageIdsByUserIdAndRoomId(userId, roomId);
            what = QStringLiteral("read room");
        }
        if (step == 100) {
            m_cache.unreadTextMessagesSummaryByUserId(2);
        }
        for (const qint64 cachedUserId : { 1, 2, 3 }) {
            if (cachedUserId == 2 && step < 100) {
                continue;
            }
            ASSERT_EQ(rooms(cachedUserId), storedRooms(cachedUserId))
                << "step " << step << " (" << what.toStdString() << "), user " << cachedUserId;
        }
    }
    EXPECT_EQ(m_cache.size(), 3);
}

TEST_F(UnreadTextMessagesSummaryCacheTest, WritesOneSummaryElementPerUserInItsOwnByteForm)
{
    EXPECT_EQ(m_cache.toByteArray(), QByteArray());

    addMember(2, 10);
    addMember(2, 30);
    addMember(9, 10);
    store(message(4, 1, 30));
    store(message(5, 1, 10));
    store(message(7, 1, 10));
    m_cache.unreadTextMessagesSummaryByUserId(9);
    m_cache.unreadTextMessagesSummaryByUserId(2);
    ensureUser(4);
    m_cache.unreadTextMessagesSummaryByUserId(4);

    // The order of the users is free; the cache writes them ascending.
    const QByteArray expected
        = ArgListBytes()
              .byteArray(
                  ArgListBytes().int64(2).int64(10).int64List({ 5, 7 }).int64(30).int64List({ 4 }))
              .byteArray(ArgListBytes().int64(4))
              .byteArray(ArgListBytes().int64(9).int64(10).int64List({ 5, 7 }));
    EXPECT_EQ(m_cache.toByteArray(), expected);
}

TEST_F(UnreadTextMessagesSummaryCacheTest, RestoresTheWholeIndexFromItsBlob)
{
    addMember(1, 10);
    store(message(1, 2, 10));
    m_cache.unreadTextMessagesSummaryByUserId(1);
    m_cache.unreadTextMessagesSummaryByUserId(8);

    // Unsorted ids are sorted; a second element for the same user replaces the first.
    ASSERT_TRUE(m_cache.fromByteArray(
        ArgListBytes()
            .byteArray(ArgListBytes().int64(3).int64(10).int64List({ 1 }))
            .byteArray(ArgListBytes().int64(5).int64(20).int64List({ 9, 2, 9 }))
            .byteArray(ArgListBytes().int64(3).int64(40).int64List({ 6 }))));
    EXPECT_EQ(m_cache.size(), 2);
    EXPECT_EQ(rooms(3), RoomMap({ { 40, { 6 } } }));
    EXPECT_EQ(rooms(5), RoomMap({ { 20, { 2, 9 } } }));
    EXPECT_EQ(m_cache.size(), 2);

    // What it writes restores to the same content in another cache, without a storage query.
    storage_cache_impl::UnreadTextMessagesSummaryCache other(storageDao(), storageCache());
    ASSERT_TRUE(other.fromByteArray(m_cache.toByteArray()));
    EXPECT_EQ(other.toByteArray(), m_cache.toByteArray());
    EXPECT_EQ(other.unreadTextMessagesSummaryByUserId(5).roomIdToUnreadTextMessageIds(),
        RoomMap({ { 20, { 2, 9 } } }));

    // An empty blob is an empty index.
    ASSERT_TRUE(m_cache.fromByteArray(QByteArray()));
    EXPECT_EQ(m_cache.size(), 0);
}

struct BrokenBlobCase
{
    const char* name;
    QByteArray blob;
    QStringList criticalTexts;
};

void PrintTo(const BrokenBlobCase& row, std::ostream* os) { *os << row.name; }

class UnreadTextMessagesSummaryCacheBrokenBlobTest
    : public UnreadTextMessagesSummaryCacheTest,
      public testing::WithParamInterface<BrokenBlobCase>
{
};

TEST_P(UnreadTextMessagesSummaryCacheBrokenBlobTest, RefusesTheBlobAndKeepsTheIndex)
{
    addMember(1, 10);
    store(message(1, 2, 10));
    const UnreadTextMessagesSummary before = m_cache.unreadTextMessagesSummaryByUserId(1);

    test_support::LogCapture capture;
    EXPECT_FALSE(m_cache.fromByteArray(GetParam().blob));
    EXPECT_EQ(capture.texts(QtCriticalMsg), GetParam().criticalTexts);
    EXPECT_EQ(m_cache.size(), 1);
    EXPECT_EQ(m_cache.unreadTextMessagesSummaryByUserId(1), before);
}

const QByteArray goodSummary = ArgListBytes().int64(3).int64(10).int64List({ 1 });

INSTANTIATE_TEST_SUITE_P(Rows, UnreadTextMessagesSummaryCacheBrokenBlobTest,
    testing::Values(BrokenBlobCase { "NotAnArgumentList",
                        ArgListBytes().raw(QByteArray("\x18\x10\x00\x00\x00\x01", 6)),
                        { QStringLiteral("\"Cannot create ArgList from QByteArray\"") } },
        BrokenBlobCase { "ElementIsNoByteArray", ArgListBytes().int64(3),
            { QStringLiteral("\"Cannot read QByteArray by index 0\"") } },
        BrokenBlobCase { "LaterElementIsNoByteArray",
            ArgListBytes().byteArray(goodSummary).int16(1),
            { QStringLiteral("\"Cannot read QByteArray by index 1\"") } },
        // The null summary: refused, and nothing of its own is logged.
        BrokenBlobCase {
            "EmptyElement", ArgListBytes().byteArray(goodSummary).byteArray(QByteArray()), {} },
        BrokenBlobCase { "SummaryWithoutUserId", ArgListBytes().byteArray(ArgListBytes().int16(3)),
            { QStringLiteral("Cannot read qint64 by index 0") } },
        BrokenBlobCase { "RoomWithoutIds",
            ArgListBytes().byteArray(ArgListBytes().int64(3).int64(10)),
            { QStringLiteral("Cannot read QList<qint64> by index 2") } }),
    [](const testing::TestParamInfo<BrokenBlobCase>& info) {
        return std::string(info.param.name);
    });

} // namespace

} // namespace storage_cache_test
