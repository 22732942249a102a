/*
 * Checks a read-through, write-through cache of text messages by comparing it with the storage
 * underneath. The fixture puts a call-recording DAO between the two, so a test can assert both
 * what an answer is and which storage calls it cost, while expected answers are read from the
 * storage directly, past the recorder. Where a write has to reach the cached state, a test loads
 * that state first, because a member that holds nothing would simply read the new data and prove
 * nothing. Table-driven suites repeat one check over bulk deletions, derived queries, malformed
 * snapshots and passed-through operations. Injected storage failures show which state remains when
 * a call throws.
 */
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"

#include "storage_cache/tests/CacheOverStorage.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TestNames.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace storage_cache_test {
namespace {

using storage_cache_impl::TextMessageCache;

// Two charts count as the same when these four answers agree; nothing else that a chart may hold
// is compared.
bool sameIssueChart(const IssueChart& a, const IssueChart& b)
{
    return a.textMessageIdsByIssueStatus() == b.textMessageIdsByIssueStatus()
        && a.issueRoomIds() == b.issueRoomIds() && a.issueUserIds() == b.issueUserIds()
        && a.issueAssigneesUserIds() == b.issueAssigneesUserIds();
}

// Each call builds a new filter with the same content. The tests that expect an issue chart from
// memory therefore also need the cache to find its entry by the filter's content, not by the
// object.
IssueFilter allIssues() { return IssueFilter({}, {}, {}, {}, {}, {}, true); }

/// A text message cache of its own over a recording storage DAO, under the real facade.
class TextMessageCacheTest : public testing::Test, public CacheOverStorage
{
protected:
    // The recorder wraps the storage's own DAO and the cache gets the recorder's address, so a
    // storage call that the cache makes through it can be seen. The base class is constructed
    // first, which is why storage() and facade() can be used here.
    TextMessageCacheTest()
        : m_dao(storage()->textMessageDao())
        , m_cache(&m_dao, facade())
    { }

    // Goes past the recorder: reads made here do not show up in the recorded calls and do not meet
    // the failures set on m_dao. Expected values come from here.
    TextMessageDao* storageDao() const { return storage()->textMessageDao(); }

    // Makes sure that the author and the room exist before the message is written through the
    // cache. It returns its argument, not a read-back, so comparing it with a later read also
    // checks that the storage kept every compared field. The author is not made a member of the
    // room; tests that look at unread messages call addMember for that.
    TextMessage insert(const TextMessage& textMessage)
    {
        ensureUser(textMessage.userId());
        ensureRoom(textMessage.roomId());
        m_cache.insertTextMessage(textMessage);
        return textMessage;
    }

    /// The storage calls that `action` made.
    QStringList callsOf(const std::function<void()>& action)
    {
        // Calls recorded during the set-up are dropped, so the list holds only what the action
        // itself caused.
        m_dao.clearCalls();
        action();
        return m_dao.calls();
    }

    /// Every answer that the cache gives from memory equals the storage's own answer.
    void expectAgreesWithStorage(const QList<qint64>& roomIds, const QList<qint64>& userIds,
        const FlatSet<qint64>& textMessageIds)
    {
        // The single reads come first and leave the stored ids in the message cache, so the set
        // query that follows is checked against cached entries. Ids that are not stored may be
        // listed too: both sides must then give the same null message.
        for (const qint64 id : textMessageIds)
            EXPECT_EQ(m_cache.findTextMessageByTextMessageId(id),
                storageDao()->findTextMessageByTextMessageId(id))
                << "message " << id;
        EXPECT_EQ(m_cache.selectTextMessagesByTextMessageIds(textMessageIds),
            storageDao()->selectTextMessagesByTextMessageIds(textMessageIds));
        for (const qint64 roomId : roomIds) {
            EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(roomId),
                storageDao()->textMessageIdToLastModifiedMap(roomId))
                << "room " << roomId;
            // The cache hands ranged requests on to the storage, so this compares the forwarding
            // and not a cut of the loaded map.
            const EntityIdRange range(2, 5);
            EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(roomId, range),
                storageDao()->textMessageIdToLastModifiedMap(roomId, range))
                << "room " << roomId;
            // Each page size can have a checksum of its own, so several are tried. Size 0 covers
            // the lower edge, where the answer has to be that of size 1.
            for (const int pageSize : { 0, 1, 2, 10 })
                EXPECT_EQ(m_cache.textMessageSummaryChecksum(roomId, pageSize),
                    storageDao()->textMessageSummaryChecksum(roomId, pageSize))
                    << "room " << roomId << " page size " << pageSize;
            EXPECT_EQ(m_cache.selectUserIdsWhoCreatedTextMessagesInRoom(roomId),
                storageDao()->selectUserIdsWhoCreatedTextMessagesInRoom(roomId))
                << "room " << roomId;
            // Charts are compared by their serialized bytes, so a difference in any serialized
            // part shows.
            EXPECT_EQ(m_cache.discussionChartByRoomId(roomId).toByteArray(),
                storageDao()->discussionChartByRoomId(roomId).toByteArray())
                << "room " << roomId;
        }
        for (const qint64 userId : userIds)
            EXPECT_EQ(m_cache.unreadTextMessagesSummaryByUserId(userId),
                storageDao()->unreadTextMessagesSummaryByUserId(userId))
                << "user " << userId;
        // The issue chart spans rooms, so it is compared once, after the loops over rooms and
        // users.
        EXPECT_TRUE(
            sameIssueChart(m_cache.issueChart(allIssues()), storageDao()->issueChart(allIssues())));
    }

    // Must stay declared before m_cache: members are constructed in this order and destroyed in
    // reverse, so the recorder exists for as long as the cache holds its address.
    RecordingTextMessageDao m_dao;
    TextMessageCache m_cache;
};

// Reads of single messages.

TEST_F(TextMessageCacheTest, AnInsertedMessageIsReadFromTheStorageOnceThenFromMemory)
{
    const TextMessage stored = insert(message(1, 2, 10));
    // The read-back that ends an insertion does not fill the message cache, so the first read
    // below is still a miss.
    EXPECT_FALSE(m_cache.textMessageHash().contains(1));

    EXPECT_EQ(callsOf([&] { EXPECT_EQ(m_cache.findTextMessageByTextMessageId(1), stored); }),
        QStringList { QStringLiteral("findTextMessageByTextMessageId") });
    EXPECT_TRUE(m_cache.textMessageHash().contains(1));
    EXPECT_TRUE(
        callsOf([&] { EXPECT_EQ(m_cache.findTextMessageByTextMessageId(1), stored); }).isEmpty());
}

TEST_F(TextMessageCacheTest, AnIdThatExistsNowhereAsksTheStorageEveryTime)
{
    // A null answer is not remembered. If it were, the second round would record no call, and a
    // message stored under this id later on could be hidden by the remembered null.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(
            callsOf([&] { EXPECT_TRUE(m_cache.findTextMessageByTextMessageId(99).isNull()); }),
            QStringList { QStringLiteral("findTextMessageByTextMessageId") });
    }
    EXPECT_EQ(m_cache.textMessageHash().size(), 0);
}

TEST_F(TextMessageCacheTest, SelectByIdsLoadsOnlyTheUncachedIdsOneByOne)
{
    for (qint64 id = 1; id <= 4; ++id)
        insert(message(id, 2, 10));
    // Puts message 2 alone into the message cache, so the selection below meets one hit, two
    // misses and one id that does not exist.
    m_cache.findTextMessageByTextMessageId(2);

    TextMessageSet selected;
    const QStringList calls = callsOf([&] {
        selected = m_cache.selectTextMessagesByTextMessageIds({ 1, 2, 3, 77 });
    });

    // No batched query: one lookup for each of 1, 3 and the missing 77, none for the cached 2.
    EXPECT_EQ(calls, QStringList(3, QStringLiteral("findTextMessageByTextMessageId")));
    // The missing 77 is left out of the result; it does not appear as a null message.
    EXPECT_EQ(selected.textMessageIds(), (FlatSet<qint64> { 1, 2, 3 }));
    EXPECT_EQ(selected, storageDao()->selectTextMessagesByTextMessageIds({ 1, 2, 3, 77 }));
    // 77 is left out this time because an unknown id would ask the storage again. The other three
    // are cached by now, so the same selection costs nothing.
    EXPECT_TRUE(callsOf([&] {
        m_cache.selectTextMessagesByTextMessageIds({ 1, 2, 3 });
    }).isEmpty());
}

TEST_F(TextMessageCacheTest, SelectByAnEmptySetAsksNothing)
{
    EXPECT_TRUE(callsOf([&] {
        EXPECT_TRUE(m_cache.selectTextMessagesByTextMessageIds({}).isEmpty());
    }).isEmpty());
}

TEST_F(TextMessageCacheTest, TheMessageCacheIsBoundedAndForgetsTheLeastRecentlyReadFirst)
{
    // Taken from the cache's own constant, so the test follows a change of the limit. With a limit
    // of 3, the reads 1, 2, 3, 1 leave message 2 as the oldest, and reading 4 then drops 2 while 1
    // stays.
    const qint64 limit = storage_cache_impl::TextMessageHash::kSizeLimit;
    // Stores one message more than the cache can hold, without going through the cache, so that
    // only the reads below decide what it contains and in which order.
    for (qint64 id = 1; id <= limit + 1; ++id)
        storeDirectly(message(id, 2, 10));
    for (qint64 id = 1; id <= limit; ++id)
        m_cache.findTextMessageByTextMessageId(id);
    // Message 1 is read again, so message 2 is now the least recently used.
    m_cache.findTextMessageByTextMessageId(1);

    // The cache is full at this point, so this miss has to push one entry out.
    m_cache.findTextMessageByTextMessageId(limit + 1);

    EXPECT_EQ(m_cache.textMessageHash().size(), limit);
    EXPECT_TRUE(m_cache.textMessageHash().contains(1));
    EXPECT_FALSE(m_cache.textMessageHash().contains(2));
    // Comes after the checks on the content, because this read loads message 2 again and changes
    // what the cache holds.
    EXPECT_EQ(callsOf([&] { m_cache.findTextMessageByTextMessageId(2); }),
        QStringList { QStringLiteral("findTextMessageByTextMessageId") });
}

// Writes.

TEST_F(TextMessageCacheTest, InsertChecksTheStorageWritesAndReadsBack)
{
    ensureUser(2);
    ensureRoom(10);
    const QStringList calls = callsOf([&] { m_cache.insertTextMessage(message(1, 2, 10)); });

    // Stops the test if there are fewer calls than the comparison needs. Only the first three are
    // fixed here: after the read-back, members may load what they need to follow the new message.
    // When the room is loaded already, nothing more is asked, as the next test shows.
    ASSERT_GE(calls.size(), 3);
    EXPECT_EQ(calls.mid(0, 3),
        (QStringList { QStringLiteral("findTextMessageByTextMessageId"),
            QStringLiteral("insertTextMessage"),
            QStringLiteral("findTextMessageByTextMessageId") }));
    EXPECT_EQ(storageDao()->findTextMessageByTextMessageId(1), message(1, 2, 10));
}

/// Nothing on the road of a write grows with the room's history: once the members hold the room,
/// an insertion costs the check, the write and the read-back, and no query of the room.
TEST_F(TextMessageCacheTest, AnInsertionIntoALoadedRoomCostsThreeStorageCalls)
{
    addMember(2, 10);
    // Every fifth message answers the one before it: 5 answers 4, 10 answers 9, and so on up to
    // 50, which answers 49. The others are top-level, with parent 0. This gives the room's charts
    // both threads and issues to hold.
    for (qint64 id = 1; id <= 50; ++id)
        insert(message(id, 2, 10, id % 5 == 0 ? id - 1 : 0, {}, TextMessageType::Issue));
    // Used here for its side effect as much as for its checks: asking every question once loads
    // the members for the room. The empty id set keeps the single messages out of it.
    expectAgreesWithStorage({ 10 }, { 2 }, {});

    // Message 49 already has the reply 50, so 51 is added to an existing thread.
    const QStringList calls = callsOf([&] { insert(message(51, 2, 10, 49)); });

    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("findTextMessageByTextMessageId"),
            QStringLiteral("insertTextMessage"),
            QStringLiteral("findTextMessageByTextMessageId") }));
    expectAgreesWithStorage({ 10 }, { 2 }, { 49, 51 });
}

TEST_F(TextMessageCacheTest, InsertingAStoredIdWritesNothingAndTellsNoMember)
{
    insert(message(1, 2, 10));
    // Loads the message cache, and the next two lines load the index and the checksum, so that a
    // wrongly sent notice would have something to change.
    const TextMessage cached = m_cache.findTextMessageByTextMessageId(1);
    const EntityIdToLastModifiedMap before = m_cache.textMessageIdToLastModifiedMap(10);
    const QByteArray checksum = m_cache.textMessageSummaryChecksum(10, 10);

    test_support::LogCapture log;
    // Same id, but another author and another modification time. Had it been written or announced,
    // the stored row, the index and the checksum would all differ from the values taken above.
    const QStringList calls
        = callsOf([&] { m_cache.insertTextMessage(modified(message(1, 3, 10), 555)); });

    EXPECT_EQ(calls, QStringList { QStringLiteral("findTextMessageByTextMessageId") });
    EXPECT_EQ(log.criticalCount(QStringLiteral("TextMessage already exists in database.")), 1);
    EXPECT_EQ(storageDao()->findTextMessageByTextMessageId(1), cached);
    EXPECT_TRUE(m_cache.textMessageHash().contains(1));
    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10), before);
    // The equal checksum alone would not be enough, as a dropped one could be computed again with
    // the same result. The empty call list shows that it was never dropped.
    EXPECT_TRUE(callsOf([&] {
        EXPECT_EQ(m_cache.textMessageSummaryChecksum(10, 10), checksum);
    }).isEmpty());
}

TEST_F(TextMessageCacheTest, UpdateReadsTheOldMessageFromTheStorageAndDropsTheCachedCopy)
{
    insert(message(1, 2, 10));
    // Puts the old message into the cache. If an update took the old state from there, the first
    // of the three calls expected below would be missing.
    m_cache.findTextMessageByTextMessageId(1);
    const TextMessage edited = modified(message(1, 2, 10), 5000);

    const QStringList calls = callsOf([&] { m_cache.updateTextMessage(edited); });

    // The cached copy is not taken for the old message.
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("findTextMessageByTextMessageId"),
            QStringLiteral("updateTextMessage"),
            QStringLiteral("findTextMessageByTextMessageId") }));
    // The updated message is not put in place of the old one. The entry is only dropped, and the
    // next read fetches what the storage really holds.
    EXPECT_FALSE(m_cache.textMessageHash().contains(1));
    EXPECT_EQ(m_cache.findTextMessageByTextMessageId(1), edited);
    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10).value(1), 5000);
}

TEST_F(TextMessageCacheTest, UpdatingAnIdThatIsNotStoredWritesNothing)
{
    // The author and the room exist, so the missing message is the only thing that can stop the
    // update.
    ensureUser(2);
    ensureRoom(10);
    test_support::LogCapture log;

    const QStringList calls = callsOf([&] { m_cache.updateTextMessage(message(1, 2, 10)); });

    EXPECT_EQ(calls, QStringList { QStringLiteral("findTextMessageByTextMessageId") });
    EXPECT_EQ(log.criticalCount(QStringLiteral("TextMessage not found in database.")), 1);
    EXPECT_TRUE(storageDao()->findTextMessageByTextMessageId(1).isNull());
}

TEST_F(TextMessageCacheTest, AnUpdateThatReadsBackDifferentlyIsLoggedAndTheCacheFollowsTheStorage)
{
    insert(message(1, 2, 10));
    m_cache.findTextMessageByTextMessageId(1);
    m_cache.textMessageIdToLastModifiedMap(10);
    // A type the storage does not know is read back as Regular.
    TextMessage unknownType = modified(message(1, 2, 10), 6000);
    unknownType.setTextMessageType(TextMessageType(static_cast<TextMessageType::Value>(7)));

    test_support::LogCapture log;
    // No exception is expected. The row is written first, then the read-back turns out to differ
    // from the argument, and that difference is reported only in the log.
    m_cache.updateTextMessage(unknownType);

    EXPECT_EQ(log.criticalCount(QStringLiteral("Could not update TextMessage in database.")), 1);
    const TextMessage stored = storageDao()->findTextMessageByTextMessageId(1);
    EXPECT_EQ(stored.lastModifiedUtcMillis(), 6000);
    // The storage was written, so no member may go on answering with the old message.
    EXPECT_EQ(m_cache.findTextMessageByTextMessageId(1), stored);
    // The index was loaded before the update, so agreement here means that it took over the time
    // 6000 although the update was logged as failed.
    expectAgreesWithStorage({ 10 }, { 2 }, { 1 });
}

TEST_F(TextMessageCacheTest, DeleteTakesTheCachedMessageForItsNotices)
{
    insert(message(1, 2, 10));
    insert(message(2, 3, 10));
    // With message 1 in the cache, the deletion already knows its room and content and needs no
    // lookup. For an id that is not cached it has to ask the storage first, as the next test
    // shows.
    m_cache.findTextMessageByTextMessageId(1);
    m_cache.textMessageIdToLastModifiedMap(10);

    const QStringList calls = callsOf([&] { m_cache.deleteTextMessageByTextMessageId(1); });

    // QList's value() gives a default string when the list is empty, so a missing call fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(calls.value(0), QStringLiteral("deleteTextMessageByTextMessageId"));
    EXPECT_EQ(calls.count(QStringLiteral("findTextMessageByTextMessageId")), 0);
    EXPECT_FALSE(m_cache.textMessageHash().contains(1));
    EXPECT_TRUE(storageDao()->findTextMessageByTextMessageId(1).isNull());
    // The index was loaded with both messages, so it must have removed id 1 itself.
    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10).keys(), QList<qint64> { 2 });
}

TEST_F(TextMessageCacheTest, DeletingAnIdThatIsNotStoredDoesNotCallTheStorage)
{
    test_support::LogCapture log;

    // The id is not cached, so the message is looked up. The lookup finds nothing, and the
    // deletion ends before it reaches the storage's delete operation.
    const QStringList calls = callsOf([&] { m_cache.deleteTextMessageByTextMessageId(5); });

    EXPECT_EQ(calls, QStringList { QStringLiteral("findTextMessageByTextMessageId") });
    EXPECT_EQ(log.criticalCount(QStringLiteral("TextMessage not found in database.")), 1);
}

/// A single write through the cache leaves every member answering as the storage does.
TEST_F(TextMessageCacheTest, EverySingleWriteReachesEveryMember)
{
    addMember(2, 10);
    addMember(3, 10);
    addMember(2, 20);
    insert(message(1, 2, 10, 0, { 2 }));
    insert(message(2, 3, 10, 0, { 3 }));
    insert(message(3, 2, 20, 0, { 2 }, TextMessageType::Issue));
    const QList<qint64> rooms { 10, 20 };
    const QList<qint64> users { 2, 3 };
    // Ids 4, 5 and 6 do not exist yet. Until they are inserted, the comparison covers the answers
    // for unknown ids.
    const FlatSet<qint64> ids { 1, 2, 3, 4, 5, 6 };
    // Every member loads its state before the writes, so that each write must be followed.
    expectAgreesWithStorage(rooms, users, ids);

    // A reply to message 1, already read by its author, user 3, and still unread for user 2.
    insert(message(4, 3, 10, 1, { 3 }));
    expectAgreesWithStorage(rooms, users, ids);
    insert(message(5, 2, 20, 0, { 2, 3 }, TextMessageType::Issue));
    expectAgreesWithStorage(rooms, users, ids);

    // Only the readers and the modification time of message 2 change. It was unread for user 2 and
    // must now leave that user's unread summary.
    TextMessage readByBoth = modified(message(2, 3, 10, 0, { 2, 3 }), 9000);
    m_cache.updateTextMessage(readByBoth);
    expectAgreesWithStorage(rooms, users, ids);

    // A regular message becomes an issue, so it has to enter the issue chart through an update and
    // not through an insertion.
    TextMessage nowAnIssue = modified(message(1, 2, 10, 0, { 2 }, TextMessageType::Issue), 9100);
    m_cache.updateTextMessage(nowAnIssue);
    expectAgreesWithStorage(rooms, users, ids);

    m_cache.deleteTextMessageByTextMessageId(4);
    expectAgreesWithStorage(rooms, users, ids);
    // Message 3 is one of the two issues in room 20. The room must stay in the issue chart because
    // of message 5.
    m_cache.deleteTextMessageByTextMessageId(3);
    expectAgreesWithStorage(rooms, users, ids);

    // Message 5 already carries user 3's read mark and message 1 does not, so one call covers a
    // repeated mark and a new one.
    m_cache.setTextMessageReadTimestampsByTextMessageIds({ 1, 5 }, 3, 12345);
    expectAgreesWithStorage(rooms, users, ids);
    insert(message(6, 3, 10));
    // In room 10, messages 1 and 2 carry user 2's read mark by now and message 4 has been deleted.
    // Only the message just inserted is left to mark, hence the result 6.
    EXPECT_EQ(
        m_cache.setReadTimestampsForUnreadTextMessagesInRoom(10, 2, 23456), FlatSet<qint64> { 6 });
    expectAgreesWithStorage(rooms, users, ids);
}

/// The members are told in one fixed order. A storage failure inside the room authors' notice
/// (the fifth) shows it: the four before it have followed the change, the two after it have not.
TEST_F(TextMessageCacheTest, TheMembersAreToldInTheirFixedOrder)
{
    addMember(2, 10);
    addMember(4, 10);
    // User 3 becomes the author of message 1 in the update, and must exist for the storage to
    // accept it as the stored author.
    ensureUser(3);
    // Message 5 is stored first because the update makes it the parent of message 1.
    insert(message(5, 2, 10));
    const TextMessage before = insert(message(1, 2, 10, 0, { 2 }));
    // Load every member's state for the room.
    m_cache.findTextMessageByTextMessageId(1);
    const UnreadTextMessagesSummary unreadBefore = m_cache.unreadTextMessagesSummaryByUserId(4);
    // Message 1 must start as unread for user 4. Otherwise its absence after the update would say
    // nothing about whether the unread summary followed.
    ASSERT_TRUE(unreadBefore.roomIdToUnreadTextMessageIds().value(10).contains(1));
    m_cache.textMessageIdToLastModifiedMap(10);
    const QByteArray checksumBefore = m_cache.textMessageSummaryChecksum(10, 10);
    m_cache.selectUserIdsWhoCreatedTextMessagesInRoom(10);
    const QByteArray chartBefore = m_cache.discussionChartByRoomId(10).toByteArray();
    const IssueChart issuesBefore = m_cache.issueChart(allIssues());

    // Another author and parent make the authors' cache reload the room, which then fails.
    const TextMessage after = modified(
        message(1, 3, 10, 5, { 2, 4 }, TextMessageType::Issue), before.lastModifiedUtcMillis() + 1);
    m_dao.failOn(QStringLiteral("selectUserIdsWhoCreatedTextMessagesInRoom"));
    EXPECT_THROW(m_cache.updateTextMessage(after), DataLayerException);
    m_dao.failOn(QString());
    // The exception came from a notice and not from the write, so the storage already holds the
    // new message.
    ASSERT_EQ(storageDao()->findTextMessageByTextMessageId(1), after);

    // 1. the message cache, 2. the unread summaries, 3. the id-to-last-modified index and
    // 4. the summary checksums have followed.
    EXPECT_FALSE(m_cache.textMessageHash().contains(1));
    EXPECT_FALSE(m_cache.unreadTextMessagesSummaryByUserId(4)
                     .roomIdToUnreadTextMessageIds()
                     .value(10)
                     .contains(1));
    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10).value(1), after.lastModifiedUtcMillis());
    EXPECT_NE(m_cache.textMessageSummaryChecksum(10, 10), checksumBefore);
    EXPECT_EQ(m_cache.textMessageSummaryChecksum(10, 10),
        storageDao()->textMessageSummaryChecksum(10, 10));
    // 6. the discussion charts and 7. the issue charts have not.
    EXPECT_EQ(m_cache.discussionChartByRoomId(10).toByteArray(), chartBefore);
    // Shows that the chart in the storage has really changed. Without this, the unchanged cached
    // chart above could also mean that there was nothing to follow.
    EXPECT_NE(storageDao()->discussionChartByRoomId(10).toByteArray(), chartBefore);
    // The empty call list shows that the old issue chart comes from memory. A reload would have
    // brought the new issue into it.
    EXPECT_TRUE(callsOf([&] {
        EXPECT_TRUE(sameIssueChart(m_cache.issueChart(allIssues()), issuesBefore));
    }).isEmpty());
}

TEST_F(TextMessageCacheTest, AFailingWriteLeavesTheMembersAsTheyWere)
{
    addMember(2, 10);
    insert(message(1, 2, 10));
    m_cache.findTextMessageByTextMessageId(1);
    const EntityIdToLastModifiedMap map = m_cache.textMessageIdToLastModifiedMap(10);
    const UnreadTextMessagesSummary unread = m_cache.unreadTextMessagesSummaryByUserId(2);

    m_dao.failOn(QStringLiteral("updateTextMessage"));
    // The rejected version would change the index through its time 7000 and the unread summary
    // through its reader, so a notice sent before the write would leave a trace.
    EXPECT_THROW(
        m_cache.updateTextMessage(modified(message(1, 2, 10, 0, { 2 }), 7000)), DataLayerException);
    m_dao.failOn(QStringLiteral("insertTextMessage"));
    EXPECT_THROW(m_cache.insertTextMessage(message(2, 2, 10)), DataLayerException);
    m_dao.failOn(QStringLiteral("deleteTextMessageByTextMessageId"));
    EXPECT_THROW(m_cache.deleteTextMessageByTextMessageId(1), DataLayerException);
    m_dao.failOn(QString());

    // The storage is written before any member is told. When the write throws, the members keep
    // what they held, and that is still what the storage holds.
    EXPECT_TRUE(m_cache.textMessageHash().contains(1));
    EXPECT_TRUE(callsOf([&] {
        EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10), map);
        EXPECT_EQ(m_cache.unreadTextMessagesSummaryByUserId(2), unread);
    }).isEmpty());
}

// Bulk deletions.

struct BulkDeletion
{
    const char* name;
    // The one storage call that the deletion may make. The failure test uses the same name to
    // choose the operation that throws.
    const char* storageOperation;
    // Takes the DAO interface, which the cache implements as well, so the tests can pass the cache
    // where a storage DAO is expected.
    std::function<void(TextMessageDao*)> run;
};

// GoogleTest finds this overload through the type's namespace and prints the name when a case
// fails; without it, the raw bytes of the struct would be printed.
void PrintTo(const BulkDeletion& value, std::ostream* os) { *os << value.name; }

class TextMessageCacheBulkDeletionTest : public TextMessageCacheTest,
                                         public testing::WithParamInterface<BulkDeletion>
{
protected:
    /// Two rooms with every member cache loaded for both.
    void loadEverything()
    {
        addMember(2, 10);
        addMember(3, 20);
        insert(message(1, 2, 10, 0, {}, TextMessageType::Issue));
        insert(message(2, 3, 20));
        insert(message(3, 3, 20, 2));
        // The comparison asks every member about both rooms and both users, which is what loads
        // them.
        expectAgreesWithStorage({ 10, 20 }, { 2, 3 }, { 1, 2, 3 });
    }
};

TEST_P(TextMessageCacheBulkDeletionTest, EmptiesEveryMemberForEveryRoomAndUser)
{
    loadEverything();
    // Guards against an empty start: at least one count must differ from zero before the deletion,
    // or the same text afterwards would prove nothing.
    EXPECT_NE(m_cache.toString(),
        QStringLiteral("TextMessageCache[m_textMessageHash.size()=0, "
                       "m_textMessageIdToLastModifiedCache.size()=0, "
                       "m_unreadTextMessagesSummaryCache.size()=0, "
                       "m_textMessageSummaryChecksumCache.size()=0, "
                       "m_userIdsByRoomIdCache.size()=0, m_discussionChartCache.size()=0, "
                       "m_issueChartCache.size()=0]"));

    const QStringList calls = callsOf([&] { GetParam().run(&m_cache); });

    // Exactly one call: the cache does not first read which messages are affected. Not knowing
    // that, it cannot correct single entries and drops everything instead.
    EXPECT_EQ(calls, QStringList { QString::fromLatin1(GetParam().storageOperation) });
    // All seven counts are zero, although each case names only one room or one user.
    EXPECT_EQ(m_cache.toString(),
        QStringLiteral("TextMessageCache[m_textMessageHash.size()=0, "
                       "m_textMessageIdToLastModifiedCache.size()=0, "
                       "m_unreadTextMessagesSummaryCache.size()=0, "
                       "m_textMessageSummaryChecksumCache.size()=0, "
                       "m_userIdsByRoomIdCache.size()=0, m_discussionChartCache.size()=0, "
                       "m_issueChartCache.size()=0]"));
    expectAgreesWithStorage({ 10, 20 }, { 2, 3 }, { 1, 2, 3 });
}

TEST_P(TextMessageCacheBulkDeletionTest, AFailingStorageLeavesTheMembersEmpty)
{
    loadEverything();
    m_dao.failOn(QString::fromLatin1(GetParam().storageOperation));

    // Unlike a failed write of a single message, a failed bulk deletion still leaves the members
    // empty. That costs reloads but cannot leave an outdated answer behind.
    EXPECT_THROW(GetParam().run(&m_cache), DataLayerException);

    m_dao.failOn(QString());
    EXPECT_EQ(m_cache.textMessageHash().size(), 0);
    // The two calls are the loads of rooms 10 and 20 during the set-up; ranged reads are recorded
    // under another name and do not count. The third call, after the next read, shows that room 10
    // had been dropped.
    EXPECT_EQ(m_dao.count(QStringLiteral("textMessageIdToLastModifiedMap")), 2);
    m_cache.textMessageIdToLastModifiedMap(10);
    EXPECT_EQ(m_dao.count(QStringLiteral("textMessageIdToLastModifiedMap")), 3);
}

// Matched to the messages of loadEverything: room 10 holds only message 1, user 3 wrote messages 2
// and 3, and the range from 3 to 3 in room 20 names message 3 alone.
const BulkDeletion kBulkDeletions[] = {
    { "by_room_of_one_room", "deleteTextMessagesByRoomId",
        [](TextMessageDao* dao) { dao->deleteTextMessagesByRoomId(10); } },
    { "by_user", "deleteTextMessagesByUserId",
        [](TextMessageDao* dao) { dao->deleteTextMessagesByUserId(3); } },
    { "by_room_and_id_range", "deleteTextMessagesByRoomIdAndTextMessageIdRange",
        [](TextMessageDao* dao) {
            dao->deleteTextMessagesByRoomIdAndTextMessageIdRange(20, EntityIdRange(3, 3));
        } },
};

INSTANTIATE_TEST_SUITE_P(All, TextMessageCacheBulkDeletionTest, testing::ValuesIn(kBulkDeletions),
    test_support::CaseName());

// Read timestamps.

TEST_F(TextMessageCacheTest, ReadTimestampsByIdsDropEveryCachedMessageEvenForAnEmptySet)
{
    addMember(2, 10);
    insert(message(1, 2, 10));
    insert(message(2, 2, 10));
    m_cache.findTextMessageByTextMessageId(1);
    m_cache.findTextMessageByTextMessageId(2);
    m_cache.textMessageIdToLastModifiedMap(10);

    // An empty id set is not a shortcut: the storage is still called and the whole message cache
    // is still dropped. Reads of either message after this go to the storage.
    const QStringList calls
        = callsOf([&] { m_cache.setTextMessageReadTimestampsByTextMessageIds({}, 2, 100); });

    EXPECT_EQ(
        calls, QStringList { QStringLiteral("setTextMessageReadTimestampsByTextMessageIds") });
    EXPECT_EQ(m_cache.textMessageHash().size(), 0);
    // The last-modified times do not change, so the index stays loaded.
    EXPECT_TRUE(callsOf([&] { m_cache.textMessageIdToLastModifiedMap(10); }).isEmpty());
}

TEST_F(TextMessageCacheTest, ReadTimestampsByIdsAreWrittenBeforeTheUnreadSummaryChanges)
{
    addMember(2, 10);
    insert(message(1, 3, 10));
    insert(message(2, 3, 10));
    // Loads the unread summary with both messages, so the result further down has to come from
    // following the read mark.
    ASSERT_EQ(m_cache.unreadTextMessagesSummaryByUserId(2).unreadTextMessageIdsByRoomId(10),
        (FlatSet<qint64> { 1, 2 }));

    m_cache.setTextMessageReadTimestampsByTextMessageIds({ 1 }, 2, 100);

    EXPECT_EQ(m_cache.unreadTextMessagesSummaryByUserId(2).unreadTextMessageIdsByRoomId(10),
        FlatSet<qint64> { 2 });
    // The call has dropped the message cache, so this message is read from the storage again and
    // carries the new mark of user 2.
    EXPECT_TRUE(
        m_cache.findTextMessageByTextMessageId(1).properties().textMessageReadTimestamps().contains(
            2));
}

TEST_F(TextMessageCacheTest, ReadingAWholeRoomGivesTheStoragesResult)
{
    addMember(2, 10);
    addMember(2, 20);
    insert(message(1, 3, 10));
    insert(message(2, 3, 10, 0, { 2 }));
    insert(message(3, 3, 10));
    insert(message(4, 3, 20));
    m_cache.unreadTextMessagesSummaryByUserId(2);
    m_cache.findTextMessageByTextMessageId(1);

    // Room 10 holds 1, 2 and 3, and user 2 has already read 2. The storage therefore marks 1 and
    // 3, and the cache has to return that same set.
    FlatSet<qint64> marked;
    const QStringList calls = callsOf(
        [&] { marked = m_cache.setReadTimestampsForUnreadTextMessagesInRoom(10, 2, 100); });

    EXPECT_EQ(marked, (FlatSet<qint64> { 1, 3 }));
    EXPECT_EQ(calls.value(0), QStringLiteral("setReadTimestampsForUnreadTextMessagesInRoom"));
    EXPECT_EQ(m_cache.textMessageHash().size(), 0);
    const UnreadTextMessagesSummary unread = m_cache.unreadTextMessagesSummaryByUserId(2);
    // Once nothing is unread, the room's key disappears; it is not kept with an empty set.
    EXPECT_FALSE(unread.roomIdToUnreadTextMessageIds().contains(10));
    EXPECT_EQ(unread.unreadTextMessageIdsByRoomId(20), FlatSet<qint64> { 4 });
    EXPECT_EQ(unread, storageDao()->unreadTextMessagesSummaryByUserId(2));
}

// Derived queries: the first request asks the storage, the next ones are answered from memory.

struct DerivedQuery
{
    const char* name;
    /// The storage operation of a miss; empty when a miss is computed from other members.
    const char* storageOperation;
    // Gives the answer as text, so queries with different result types can share one table and one
    // comparison.
    std::function<QString(TextMessageDao*)> ask;
};

void PrintTo(const DerivedQuery& value, std::ostream* os) { *os << value.name; }

class TextMessageCacheDerivedQueryTest : public TextMessageCacheTest,
                                         public testing::WithParamInterface<DerivedQuery>
{
};

TEST_P(TextMessageCacheDerivedQueryTest, IsAskedOfTheStorageOnceAndAnsweredAsTheStorageDoes)
{
    addMember(2, 10);
    insert(message(1, 2, 10));
    // A reply by another author that is also an issue, so that the room authors, the discussion
    // chart and the issue chart each have more to answer than a plain message would give.
    insert(message(2, 3, 10, 1, {}, TextMessageType::Issue));
    insert(message(3, 3, 10));
    // The insertions have loaded some members already.
    m_cache.clear();

    QString first;
    // The same question is asked twice. The first time it must cost exactly the call named in the
    // table, the second time none.
    const QStringList missCalls = callsOf([&] { first = GetParam().ask(&m_cache); });
    const QStringList hitCalls = callsOf([&] { EXPECT_EQ(GetParam().ask(&m_cache), first); });

    EXPECT_EQ(missCalls, QStringList { QString::fromLatin1(GetParam().storageOperation) });
    EXPECT_TRUE(hitCalls.isEmpty()) << hitCalls.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(first, GetParam().ask(storageDao()));
}

// Writes the ids separated by commas in the set's own order, so 1 and 3 become "1,3" and an empty
// set becomes an empty string.
QString text(const FlatSet<qint64>& ids)
{
    QStringList parts;
    for (const qint64 id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(','));
}

const DerivedQuery kDerivedQueries[] = {
    { "id_to_last_modified_map", "textMessageIdToLastModifiedMap",
        [](TextMessageDao* dao) { return dao->textMessageIdToLastModifiedMap(10).toString(); } },
    { "summary_checksum", "textMessageIdToLastModifiedMapAfter",
        [](TextMessageDao* dao) {
            // The cache does not ask the storage for a checksum. It reads ids and times and
            // computes the checksum itself, so the expected call is another operation. Room 10 has
            // three messages and the page size is 2, yet one call has to be enough: rows are not
            // fetched page by page in that size.
            return QString::fromLatin1(dao->textMessageSummaryChecksum(10, 2).toHex());
        } },
    { "unread_summary", "unreadTextMessagesSummaryByUserId",
        [](TextMessageDao* dao) { return dao->unreadTextMessagesSummaryByUserId(2).toString(); } },
    { "room_authors", "selectUserIdsWhoCreatedTextMessagesInRoom",
        [](TextMessageDao* dao) {
            return text(dao->selectUserIdsWhoCreatedTextMessagesInRoom(10));
        } },
    { "discussion_chart", "discussionChartByRoomId",
        [](TextMessageDao* dao) {
            return QString::fromLatin1(dao->discussionChartByRoomId(10).toByteArray().toHex());
        } },
    { "issue_chart", "issueChart",
        [](TextMessageDao* dao) {
            const IssueChart chart = dao->issueChart(allIssues());
            // The slashes keep the three id lists apart, so an id that moved from one list to the
            // next would change the text.
            return text(chart.textMessageIdsByIssueStatus(IssueStatus::Backlog)) + QLatin1Char('/')
                + text(chart.issueRoomIds()) + QLatin1Char('/') + text(chart.issueUserIds());
        } },
};

INSTANTIATE_TEST_SUITE_P(All, TextMessageCacheDerivedQueryTest, testing::ValuesIn(kDerivedQueries),
    test_support::CaseName());

TEST_F(TextMessageCacheTest, SummaryChecksumsAreComputedInMemoryAndEqualTheStorages)
{
    for (qint64 id = 1; id <= 7; ++id)
        insert(message(id, 2, 10));
    ensureRoom(11);

    // With seven messages, the sizes cover values below 1, a size that leaves a remainder (7 = 2 *
    // 3 + 1), the exact number of messages and a size above it.
    for (const int pageSize : { -3, 0, 1, 2, 3, 7, 10 }) {
        EXPECT_EQ(m_cache.textMessageSummaryChecksum(10, pageSize),
            storageDao()->textMessageSummaryChecksum(10, pageSize))
            << pageSize;
    }
    EXPECT_EQ(m_cache.textMessageSummaryChecksum(10, 0), m_cache.textMessageSummaryChecksum(10, 1));
    // A room without messages: the SHA-1 of nothing.
    EXPECT_EQ(m_cache.textMessageSummaryChecksum(11, 10).toHex(),
        QByteArrayLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    // The expected values were read past the recorder, so any call counted here would be the cache
    // handing the computation on to the storage.
    EXPECT_EQ(m_dao.count(QStringLiteral("textMessageSummaryChecksum")), 0);
}

TEST_F(TextMessageCacheTest, AChangeDropsTheChecksumsOfItsRoomOnly)
{
    insert(message(1, 2, 10));
    insert(message(2, 2, 20));
    const QByteArray roomA10 = m_cache.textMessageSummaryChecksum(10, 10);
    // A second page size for the same room. Both checksums have to go when the room changes, not
    // only the one asked for first.
    m_cache.textMessageSummaryChecksum(10, 3);
    const QByteArray roomB = m_cache.textMessageSummaryChecksum(20, 10);

    insert(message(3, 2, 10));

    EXPECT_NE(m_cache.textMessageSummaryChecksum(10, 10), roomA10);
    EXPECT_EQ(
        m_cache.textMessageSummaryChecksum(10, 3), storageDao()->textMessageSummaryChecksum(10, 3));
    // Room 20 is answered from the memo: a change behind the cache's back does not show.
    storeDirectly(message(4, 2, 20));
    EXPECT_EQ(m_cache.textMessageSummaryChecksum(20, 10), roomB);
}

TEST_F(TextMessageCacheTest, MovingAMessageToAnotherRoomDropsBothRoomsChecksums)
{
    insert(message(1, 2, 10));
    insert(message(2, 2, 10));
    ensureRoom(20);
    // Both rooms are loaded before the move, in the checksums and in the index, so that each has
    // to follow it on both sides.
    m_cache.textMessageSummaryChecksum(10, 10);
    m_cache.textMessageSummaryChecksum(20, 10);
    m_cache.textMessageIdToLastModifiedMap(10);
    m_cache.textMessageIdToLastModifiedMap(20);

    // The new message names only room 20; room 10 is known from the old message alone. A notice
    // needs both versions, or room 10 would keep listing message 2.
    m_cache.updateTextMessage(modified(message(2, 2, 20), 8000));

    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10).keys(), QList<qint64> { 1 });
    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(20).value(2), 8000);
    for (const qint64 roomId : { 10, 20 })
        EXPECT_EQ(m_cache.textMessageSummaryChecksum(roomId, 10),
            storageDao()->textMessageSummaryChecksum(roomId, 10));
}

// The id-to-last-modified index.

TEST_F(TextMessageCacheTest, ARoomWithoutMessagesStaysLoadedAndFollowsInsertions)
{
    ensureRoom(10);
    EXPECT_TRUE(m_cache.textMessageIdToLastModifiedMap(10).isEmpty());

    insert(message(1, 2, 10));

    // An empty room counts as loaded. The count stays at 1 because the insertion was added to the
    // map in memory, and not because the room was read again.
    EXPECT_EQ(m_dao.count(QStringLiteral("textMessageIdToLastModifiedMap")), 1);
    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10).value(1), 1001);
    EXPECT_EQ(m_dao.count(QStringLiteral("textMessageIdToLastModifiedMap")), 1);
}

TEST_F(TextMessageCacheTest, AnInsertionIntoAnUnloadedRoomIsReadWithTheRoom)
{
    insert(message(1, 2, 10));
    // An insertion must not open an entry for a room that is not loaded. A map holding just the
    // new message would later be taken for the whole room.
    EXPECT_TRUE(
        m_cache.toString().contains(QStringLiteral("m_textMessageIdToLastModifiedCache.size()=0")));

    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10).keys(), QList<qint64> { 1 });
}

TEST_F(TextMessageCacheTest, ARangeIsAskedOfTheStorageForThatRangeAloneAndLoadsNothing)
{
    for (qint64 id = 1; id <= 4; ++id)
        insert(message(id, 2, 10));
    insert(message(5, 2, 20));
    m_cache.clear();

    // The ranges stand for a part of the room, one that also covers message 5 of room 20, one
    // without any messages, and one whose end lies before its start.
    for (const EntityIdRange& range :
        { EntityIdRange(2, 3), EntityIdRange(1, 5), EntityIdRange(50, 60), EntityIdRange(5, 1) }) {
        QString answer;
        EXPECT_EQ(
            callsOf([&] { answer = m_cache.textMessageIdToLastModifiedMap(10, range).toString(); }),
            QStringList { QStringLiteral("textMessageIdToLastModifiedMap(range)") });
        EXPECT_EQ(answer, storageDao()->textMessageIdToLastModifiedMap(10, range).toString());
    }
    // The room was not loaded by the ranges: the whole map is read when it is first asked for.
    EXPECT_EQ(callsOf([&] { m_cache.textMessageIdToLastModifiedMap(10); }),
        QStringList { QStringLiteral("textMessageIdToLastModifiedMap") });
}

TEST_F(TextMessageCacheTest, AHandedOutMapDoesNotFollowLaterChanges)
{
    insert(message(1, 2, 10));
    // Taken before the changes. The index then adds message 2 and changes the time of message 1,
    // and neither may show in the map already given out.
    const EntityIdToLastModifiedMap copy = m_cache.textMessageIdToLastModifiedMap(10);

    insert(message(2, 2, 10));
    m_cache.updateTextMessage(modified(message(1, 2, 10), 4242));

    EXPECT_EQ(copy.keys(), QList<qint64> { 1 });
    EXPECT_EQ(copy.value(1), 1001);
    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10).value(1), 4242);
}

TEST_F(TextMessageCacheTest, AFailedRoomLoadIsAskedAgainNextTime)
{
    insert(message(1, 2, 10));
    m_dao.failOn(QStringLiteral("textMessageIdToLastModifiedMap"));
    EXPECT_THROW(m_cache.textMessageIdToLastModifiedMap(10), DataLayerException);
    m_dao.failOn(QString());

    // The failed load must not leave an empty entry behind: an empty room counts as loaded, so the
    // messages would stay hidden from every later read.
    EXPECT_EQ(m_cache.textMessageIdToLastModifiedMap(10).keys(), QList<qint64> { 1 });
}

// Clearing, the log form and the snapshot blob.

TEST_F(TextMessageCacheTest, ClearMakesEveryReadGoToTheStorageAgain)
{
    addMember(2, 10);
    insert(message(1, 2, 10));
    expectAgreesWithStorage({ 10 }, { 2 }, { 1 });

    m_cache.clear();

    EXPECT_EQ(m_cache.textMessageHash().size(), 0);
    // One call for each read, in the order of the reads: after clearing, no member can answer from
    // what another has just loaded. The checksums and the issue chart are not asked here.
    EXPECT_EQ(callsOf([&] {
        m_cache.findTextMessageByTextMessageId(1);
        m_cache.textMessageIdToLastModifiedMap(10);
        m_cache.unreadTextMessagesSummaryByUserId(2);
        m_cache.selectUserIdsWhoCreatedTextMessagesInRoom(10);
        m_cache.discussionChartByRoomId(10);
    }),
        (QStringList { QStringLiteral("findTextMessageByTextMessageId"),
            QStringLiteral("textMessageIdToLastModifiedMap"),
            QStringLiteral("unreadTextMessagesSummaryByUserId"),
            QStringLiteral("selectUserIdsWhoCreatedTextMessagesInRoom"),
            QStringLiteral("discussionChartByRoomId") }));
}

TEST_F(TextMessageCacheTest, TheLogFormCountsTheEntriesOfEachMember)
{
    addMember(2, 10);
    insert(message(1, 2, 10));
    insert(message(2, 2, 20));
    m_cache.findTextMessageByTextMessageId(1);
    m_cache.findTextMessageByTextMessageId(2);
    m_cache.textMessageIdToLastModifiedMap(10);
    m_cache.unreadTextMessagesSummaryByUserId(2);
    m_cache.textMessageSummaryChecksum(10, 1);
    m_cache.textMessageSummaryChecksum(10, 2);
    m_cache.textMessageSummaryChecksum(20, 2);
    m_cache.selectUserIdsWhoCreatedTextMessagesInRoom(10);
    m_cache.discussionChartByRoomId(20);
    m_cache.issueChart(allIssues());

    // The checksums read their rooms in steps of their own, not through the id index.
    EXPECT_EQ(m_cache.toString(),
        QStringLiteral("TextMessageCache[m_textMessageHash.size()=2, "
                       "m_textMessageIdToLastModifiedCache.size()=1, "
                       "m_unreadTextMessagesSummaryCache.size()=1, "
                       "m_textMessageSummaryChecksumCache.size()=2, "
                       "m_userIdsByRoomIdCache.size()=2, m_discussionChartCache.size()=1, "
                       "m_issueChartCache.size()=1]"));
}

TEST_F(TextMessageCacheTest, EmptyMembersGiveThreeEmptyByteArrays)
{
    // Compared with fixed bytes and not by a round trip, so a change of the snapshot format shows
    // even when writing and reading change together.
    EXPECT_EQ(m_cache.toByteArray(), QByteArray::fromHex("180000000018000000001800000000"));
}

TEST_F(TextMessageCacheTest, TheSnapshotMembersRestoreIntoAFreshCacheWithoutStorageWork)
{
    addMember(2, 10);
    insert(message(1, 3, 10));
    insert(message(2, 3, 10, 1));
    const UnreadTextMessagesSummary unread = m_cache.unreadTextMessagesSummaryByUserId(2);
    const QByteArray chart = m_cache.discussionChartByRoomId(10).toByteArray();
    // Two page sizes for one room. The snapshot has to carry both checksums, although they form a
    // single entry in the log form.
    const QByteArray checksum3 = m_cache.textMessageSummaryChecksum(10, 3);
    const QByteArray checksum10 = m_cache.textMessageSummaryChecksum(10, 10);
    const QByteArray blob = m_cache.toByteArray();

    // A new recorder over the same storage, so that what the restored cache asks is kept apart
    // from the calls of the set-up.
    RecordingTextMessageDao dao(storageDao());
    TextMessageCache restored(&dao, facade());
    ASSERT_TRUE(restored.fromByteArray(blob));

    EXPECT_EQ(restored.unreadTextMessagesSummaryByUserId(2), unread);
    EXPECT_EQ(restored.discussionChartByRoomId(10).toByteArray(), chart);
    EXPECT_EQ(restored.textMessageSummaryChecksum(10, 3), checksum3);
    EXPECT_EQ(restored.textMessageSummaryChecksum(10, 10), checksum10);
    // This recorder was never cleared, so the empty list covers the restoring as well as the four
    // reads after it.
    EXPECT_TRUE(dao.calls().isEmpty()) << dao.calls().join(QLatin1Char(' ')).toStdString();
    // Only the three snapshot members come back.
    EXPECT_EQ(restored.toString(),
        QStringLiteral("TextMessageCache[m_textMessageHash.size()=0, "
                       "m_textMessageIdToLastModifiedCache.size()=0, "
                       "m_unreadTextMessagesSummaryCache.size()=1, "
                       "m_textMessageSummaryChecksumCache.size()=1, "
                       "m_userIdsByRoomIdCache.size()=0, m_discussionChartCache.size()=1, "
                       "m_issueChartCache.size()=0]"));
    // Only the length is compared, so the entries of the restored cache need not be written in the
    // same order.
    EXPECT_EQ(restored.toByteArray().size(), blob.size());
}

struct BadBlob
{
    const char* name;
    QByteArray bytes;
    /// The reader's error text, or empty when a member rejects its element (and logs its own).
    const char* errorText;
};

void PrintTo(const BadBlob& value, std::ostream* os) { *os << value.name; }

class TextMessageCacheBadBlobTest : public TextMessageCacheTest,
                                    public testing::WithParamInterface<BadBlob>
{
};

TEST_P(TextMessageCacheBadBlobTest, IsRejected)
{
    test_support::LogCapture log;

    EXPECT_FALSE(m_cache.fromByteArray(GetParam().bytes));

    // A case without a text checks only that the result is false. Otherwise the text must appear
    // exactly once, so reading stops at the first bad element: empty input reports index 0 and
    // does not go on to report 1 and 2.
    if (*GetParam().errorText) {
        EXPECT_EQ(log.criticalCount(QString::fromLatin1(GetParam().errorText)), 1)
            << log.texts().join(QLatin1Char('|')).toStdString();
    }
}

// Must be defined before the table below, which uses it while it is initialized; objects at
// namespace scope in one source file are initialized in the order of their definitions.
const QByteArray kEmptyElement = QByteArray::fromHex("1800000000");

// Element indexes count from zero. Two good elements therefore fail at index 2, and a wrong
// element between two good ones fails at index 1.
const BadBlob kBadBlobs[] = {
    { "empty_bytes", QByteArray(), "Cannot read QByteArray by index 0" },
    { "two_elements", kEmptyElement + kEmptyElement, "Cannot read QByteArray by index 2" },
    { "not_an_argument_list", QByteArray::fromHex("ff01"),
        "Cannot create ArgList from QByteArray" },
    { "second_element_not_bytes",
        kEmptyElement + QByteArray::fromHex("080100000000000000") + kEmptyElement,
        "Cannot read QByteArray by index 1" },
    // A flat-hash blob inside the checksum element whose key has no value.
    { "checksum_blob_unreadable",
        kEmptyElement + kEmptyElement
            + QByteArray::fromHex("180900000008"
                                  "0a00000000000000"),
        "" },
    // An unread summary element that is empty is the null summary.
    { "empty_unread_summary",
        QByteArray::fromHex("18"
                            "05000000"
                            "1800000000")
            + kEmptyElement + kEmptyElement,
        "" },
};

INSTANTIATE_TEST_SUITE_P(
    All, TextMessageCacheBadBlobTest, testing::ValuesIn(kBadBlobs), test_support::CaseName());

// Operations that the storage answers.

struct PassedOperation
{
    const char* name;
    const char* storageOperation;
    std::function<QString(TextMessageDao*)> run;
};

void PrintTo(const PassedOperation& value, std::ostream* os) { *os << value.name; }

class TextMessageCachePassThroughTest : public TextMessageCacheTest,
                                        public testing::WithParamInterface<PassedOperation>
{
};

TEST_P(TextMessageCachePassThroughTest, GoesToTheStorageEveryTimeWithTheSameResult)
{
    insert(message(1, 2, 10));
    insert(message(2, 3, 10, 1));
    insert(message(3, 2, 10, 0, {}, TextMessageType::Issue));

    // The second round is the real check: a remembered answer would record no call there.
    for (int round = 0; round < 2; ++round) {
        QString result;
        EXPECT_EQ(callsOf([&] { result = GetParam().run(&m_cache); }),
            QStringList { QString::fromLatin1(GetParam().storageOperation) });
        EXPECT_EQ(result, GetParam().run(storageDao()));
    }
}

// The arguments fit the three messages of the test: user 2 wrote 1 and 3, so a "last" query has a
// choice to make, while user 3 wrote only 2 and room 10 has one issue. Each result is turned into
// text so that one comparison serves all cases.
const PassedOperation kPassedOperations[] = {
    { "last_by_user_and_room", "lastTextMessageByUserIdAndRoomId",
        [](TextMessageDao* dao) {
            return dao->lastTextMessageByUserIdAndRoomId(2, 10).toString();
        } },
    { "last_top_level", "lastTopLevelTextMessageInRoom",
        [](TextMessageDao* dao) { return dao->lastTopLevelTextMessageInRoom(10).toString(); } },
    { "by_rooms_and_type", "selectTextMessagesByRoomIdsAndTextMessageType",
        [](TextMessageDao* dao) {
            return dao->selectTextMessagesByRoomIdsAndTextMessageType(
                          { 10 }, TextMessageType::Issue)
                .toString();
        } },
    { "all_ids", "selectAllTextMessageIds",
        [](TextMessageDao* dao) { return text(dao->selectAllTextMessageIds()); } },
    { "ids_by_user", "selectTextMessageIdsByUserId",
        [](TextMessageDao* dao) { return text(dao->selectTextMessageIdsByUserId(2)); } },
    { "ids_by_user_and_room", "selectTextMessageIdsByUserIdAndRoomId",
        [](TextMessageDao* dao) {
            return text(dao->selectTextMessageIdsByUserIdAndRoomId(3, 10));
        } },
    { "latest", "selectLatestTextMessagesInRoom",
        [](TextMessageDao* dao) {
            return dao->selectLatestTextMessagesInRoom(10, 1, 5).toString();
        } },
    { "previous", "selectPreviousTextMessagesInRoom",
        [](TextMessageDao* dao) {
            return dao->selectPreviousTextMessagesInRoom(10, 0, 3, 5).toString();
        } },
    { "next", "selectNextTextMessagesInRoom",
        [](TextMessageDao* dao) {
            return dao->selectNextTextMessagesInRoom(10, 0, 1, 5).toString();
        } },
    { "count", "textMessageCount",
        [](TextMessageDao* dao) { return QString::number(dao->textMessageCount()); } },
    { "top_level_range", "topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange",
        [](TextMessageDao* dao) {
            return dao->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
                          10, TimeRange(0, 5000))
                .toString();
        } },
};

INSTANTIATE_TEST_SUITE_P(All, TextMessageCachePassThroughTest, testing::ValuesIn(kPassedOperations),
    test_support::CaseName());

TEST_F(TextMessageCacheTest, NextIdsComeFromTheStorage)
{
    const qint64 first = m_cache.nextTextMessageId();
    // The storage, asked directly, continues right after the id that the cache gave out. So the
    // cache neither counts by itself nor reserves several ids ahead.
    EXPECT_EQ(storageDao()->nextTextMessageId(), first + 1);
    // The direct request above goes past the recorder, which leaves the cache's own single call.
    EXPECT_EQ(m_dao.count(QStringLiteral("nextTextMessageId")), 1);
}

} // namespace
} // namespace storage_cache_test
