/*
 * Tests who has read which message, a record that each message keeps inside its stored properties
 * as a map from user id to time. Rows with chosen readers go in through insertReadBy, then the
 * tests stamp them by id or by room, or ask for a user's unread summary. Results are checked
 * through the DAO and, where the exact bytes matter, by reading the column directly. Stamping by
 * id overwrites an existing stamp, whereas marking a room leaves it alone.
 */
#include "storage/tests/TextMessageDaoTest.h"

#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "test_support/src/Printers.h"

#include <QMap>

namespace storage_test {
namespace {

using RoomMap = QMap<qint64, FlatSet<qint64>>;

class TextMessageDaoReadStateTest : public TextMessageDaoTest
{
protected:
    // The author is user 1 throughout, so a reader's stamp comes from the readers map alone.
    // Returns what insert gives back, which a test can compare with a later read.
    TextMessage insertReadBy(qint64 id, qint64 roomId, const QMap<qint64, qint64>& readers,
        qint64 parentTextMessageId = 0)
    {
        TextMessage textMessage = message(id, 1, roomId, parentTextMessageId);
        for (auto it = readers.cbegin(); it != readers.cend(); ++it) {
            textMessage.properties().textMessageReadTimestamps().insert(it.key(), it.value());
        }
        return insert(textMessage);
    }

    TextMessageReadTimestamps readTimestampsOf(qint64 id)
    {
        return m_dao.findTextMessageByTextMessageId(id).properties().textMessageReadTimestamps();
    }

    // Reads the column without going through the DAO, so a test can tell untouched bytes from
    // properties that were parsed and written again. A missing row gives an empty array.
    QByteArray storedPropertiesOf(qint64 id)
    {
        SQLiteStatementWrapper wrapper(
            QStringLiteral("SELECT PROPERTIES FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = %1")
                .arg(id),
            m_db.database());
        return wrapper.nextRow() ? wrapper.nextByteArray() : QByteArray();
    }
};

TextMessageReadTimestamps stamps(const QMap<qint64, qint64>& readers)
{
    TextMessageReadTimestamps result;
    for (auto it = readers.cbegin(); it != readers.cend(); ++it) {
        result.insert(it.key(), it.value());
    }
    return result;
}

} // namespace

TEST_F(TextMessageDaoReadStateTest, SettingAStampOverwritesOnlyThatUsersEntry)
{
    TextMessage original = message(1, 1, 100);
    original.properties().setPriority(TextMessagePriority::Blocker);
    original.properties().setIssueAssignees({ 8 });
    original.properties().textMessageReadTimestamps().insert(2, 500);
    original.properties().textMessageReadTimestamps().insert(7, 900);
    insert(original);
    const TextMessage neighbour = insertReadBy(2, 100, { { 7, 900 } });

    // An earlier time replaces a later one.
    m_dao.setTextMessageReadTimestampsByTextMessageIds({ 1 }, 7, 300);

    const TextMessage found = m_dao.findTextMessageByTextMessageId(1);
    // User 7 goes from 900 back to 300, while user 2 keeps 500.
    EXPECT_EQ(found.properties().textMessageReadTimestamps(), stamps({ { 2, 500 }, { 7, 300 } }));
    EXPECT_EQ(found.properties().priority(), TextMessagePriority::Blocker);
    EXPECT_EQ(found.properties().issueAssignees(), FlatSet<qint64>({ 8 }));
    // Being read is not an edit: the modification time stays as it was.
    EXPECT_EQ(found.lastModifiedUtcMillis(), original.lastModifiedUtcMillis());
    EXPECT_EQ(found.text(), original.text());
    EXPECT_EQ(m_dao.findTextMessageByTextMessageId(2), neighbour);
}

// The ids span two rooms, and 2, 4 and 99 have no row. Message 3 already has a stamp of user 4 at
// time 1, which 1234 replaces.
TEST_F(TextMessageDaoReadStateTest, SettingStampsOnManyIdsSkipsTheMissingOnes)
{
    insertReadBy(1, 100, {});
    insertReadBy(3, 200, { { 4, 1 } });
    insertReadBy(5, 100, {}, 1);
    const QByteArray untouched = storedPropertiesOf(5);

    m_dao.setTextMessageReadTimestampsByTextMessageIds({ 1, 2, 3, 4, 99 }, 4, 1234);

    EXPECT_EQ(readTimestampsOf(1), stamps({ { 4, 1234 } }));
    EXPECT_EQ(readTimestampsOf(3), stamps({ { 4, 1234 } }));
    EXPECT_EQ(storedPropertiesOf(5), untouched);
    // Stamping a missing id must not create a row for it.
    EXPECT_EQ(m_dao.selectAllTextMessageIds().list(), QList<qint64>({ 1, 3, 5 }));

    m_dao.setTextMessageReadTimestampsByTextMessageIds({}, 4, 5678);
    m_dao.setTextMessageReadTimestampsByTextMessageIds({ 42 }, 4, 5678);
    EXPECT_EQ(readTimestampsOf(1), stamps({ { 4, 1234 } }));
    EXPECT_EQ(m_dao.textMessageCount(), 3);
}

// In room 100 user 5 has read message 2 only. Message 3 is a comment that another user has read,
// so it still counts as unread, and message 4 lies in another room. The returned list holds the
// ids that were stamped, ascending: 1, 3, 6.
TEST_F(TextMessageDaoReadStateTest, MarkingARoomStampsWhatTheUserHasNotRead)
{
    insertReadBy(1, 100, {});
    insertReadBy(2, 100, { { 5, 10 } });
    insertReadBy(3, 100, { { 6, 10 } }, 1);
    insertReadBy(4, 200, {});
    // The user's own message counts like any other.
    TextMessage own = message(6, 5, 100);
    insert(own);

    EXPECT_EQ(m_dao.setReadTimestampsForUnreadTextMessagesInRoom(100, 5, 777).list(),
        QList<qint64>({ 1, 3, 6 }));
    EXPECT_EQ(readTimestampsOf(1), stamps({ { 5, 777 } }));
    // Already read, so the earlier time 10 stays instead of becoming 777.
    EXPECT_EQ(readTimestampsOf(2), stamps({ { 5, 10 } }));
    EXPECT_EQ(readTimestampsOf(3), stamps({ { 5, 777 }, { 6, 10 } }));
    EXPECT_EQ(readTimestampsOf(6), stamps({ { 5, 777 } }));
    EXPECT_EQ(readTimestampsOf(4), stamps({}));

    // The first call left nothing unread, so a second one returns no ids and 888 is not written.
    EXPECT_TRUE(m_dao.setReadTimestampsForUnreadTextMessagesInRoom(100, 5, 888).isEmpty());
    EXPECT_EQ(readTimestampsOf(1), stamps({ { 5, 777 } }));
    EXPECT_TRUE(m_dao.setReadTimestampsForUnreadTextMessagesInRoom(300, 5, 888).isEmpty());
}

TEST_F(TextMessageDaoReadStateTest, ABrokenBagIsUnreadAndStampingReplacesIt)
{
    insertReadBy(1, 100, {});
    exec(QStringLiteral("UPDATE TEXT_MESSAGE SET PROPERTIES = x'ff01' WHERE TEXT_MESSAGE_ID = 1"));
    createMembershipTable();
    addMembership(5, 100);
    // Properties that cannot be parsed hold no stamp, so the message counts as unread.
    EXPECT_EQ(m_dao.unreadTextMessagesSummaryByUserId(5).roomIdToUnreadTextMessageIds(),
        RoomMap({ { 100, { 1 } } }));

    EXPECT_EQ(m_dao.setReadTimestampsForUnreadTextMessagesInRoom(100, 5, 42).list(),
        QList<qint64>({ 1 }));
    // Stamping starts from default properties when the stored ones are unreadable, so the new
    // bytes equal those of a fresh object with this one stamp.
    TextMessageProperties expected;
    expected.textMessageReadTimestamps().insert(5, 42);
    EXPECT_EQ(storedPropertiesOf(1), expected.toByteArray());
    EXPECT_TRUE(
        m_dao.unreadTextMessagesSummaryByUserId(5).roomIdToUnreadTextMessageIds().isEmpty());
}

// User 5 belongs to rooms 100, 200 and 300. Message 4 is read, so room 200 gets no entry at all,
// not even an empty one. Room 400 belongs to user 6, and room 500 has no member.
TEST_F(TextMessageDaoReadStateTest, UnreadSummaryCoversTheUsersRoomsOnly)
{
    createMembershipTable();
    addMembership(5, 100);
    addMembership(5, 200);
    addMembership(5, 300);
    addMembership(6, 400);
    insertReadBy(1, 100, {});
    insertReadBy(2, 100, { { 5, 0 } }); // a stamp at time 0 still means read
    insertReadBy(3, 100, { { 6, 9 } }, 1);
    insertReadBy(4, 200, { { 5, 9 } });
    insert(message(5, 5, 300)); // the user's own, without the user's stamp
    insertReadBy(6, 400, {});
    insertReadBy(7, 500, {});
    insertReadBy(8, 300, {}, 5);

    const UnreadTextMessagesSummary summary = m_dao.unreadTextMessagesSummaryByUserId(5);
    EXPECT_FALSE(summary.isNull());
    EXPECT_EQ(summary.userId(), 5);
    EXPECT_EQ(
        summary.roomIdToUnreadTextMessageIds(), RoomMap({ { 100, { 1, 3 } }, { 300, { 5, 8 } } }));

    // A user without a membership gets a summary that carries the user id and no rooms, not a null
    // one.
    const UnreadTextMessagesSummary outsider = m_dao.unreadTextMessagesSummaryByUserId(9);
    EXPECT_FALSE(outsider.isNull());
    EXPECT_EQ(outsider.userId(), 9);
    EXPECT_TRUE(outsider.roomIdToUnreadTextMessageIds().isEmpty());
}

} // namespace storage_test
