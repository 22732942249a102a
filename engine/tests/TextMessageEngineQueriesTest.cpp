/*
 * Checks the engine's read methods: neighbours and last messages of a room, discussions, lookups
 * limited to a reader's rooms, meetings, and pages of a thread. Each test stores a few messages in
 * a chosen order and compares the returned ids. The expected values rely on later messages getting
 * higher ids. Much depends on whether a query counts comments or looks at the main thread only, so
 * nearly all tests mix the two.
 */
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/tests/MessagesTestFixture.h"
#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "test_support/src/LogCapture.h"

namespace engine_test {

namespace {

// Both users are in both rooms, so a message in m_otherRoomId shows whether a query keeps to the
// room it was asked for.
class TextMessageEngineQueriesTest : public MessagesTestFixture
{
protected:
    void SetUp() override
    {
        m_alice = addUser(QStringLiteral("alice"));
        m_bob = addUser(QStringLiteral("bob"));
        m_roomId = addRoom({ m_alice, m_bob });
        m_otherRoomId = addRoom({ m_alice, m_bob });
    }

    // Stores a meeting written by Alice and returns its id. The message is built by hand because
    // its type and time have to be set before createTextMessage() gets it. Alice stays the author
    // even for a room she was not added to.
    qint64 addMeeting(qint64 roomId, const DateTimeDuration& when)
    {
        const qint64 id = textMessages()->nextTextMessageId();
        TextMessage meeting = makeTextMessage(id, m_alice, roomId);
        meeting.setTextMessageType(TextMessageType::Meeting);
        meeting.properties().setDateTimeDuration(when);
        textMessages()->createTextMessage(meeting);
        return id;
    }

    qint64 m_alice = 0;
    qint64 m_bob = 0;
    qint64 m_roomId = 0;
    qint64 m_otherRoomId = 0;
};

TEST_F(TextMessageEngineQueriesTest, PreviousMessageIsTheNextLowerIdOfTheRoom)
{
    const qint64 first = addTextMessage(m_alice, m_roomId);
    // Stored between first and comment but in another room, so the search backwards from comment
    // has to step over it.
    addTextMessage(m_alice, m_otherRoomId);
    const qint64 comment = addTextMessage(m_bob, m_roomId, first);
    const qint64 afterComment = addTextMessage(m_alice, m_roomId);

    // The oldest message of a room has no predecessor, and an unknown id is treated the same way:
    // both give a null message.
    EXPECT_TRUE(textMessages()->findPreviousTextMessageInRoom(first).isNull());
    // Comments count as neighbours: the message before afterComment is the comment, not the
    // top-level message first.
    EXPECT_EQ(textMessages()->findPreviousTextMessageInRoom(afterComment).textMessageId(), comment);
    EXPECT_EQ(textMessages()->findPreviousTextMessageInRoom(comment).textMessageId(), first);
    EXPECT_TRUE(textMessages()->findPreviousTextMessageInRoom(999).isNull());
}

TEST_F(TextMessageEngineQueriesTest, LastMessageOfARoomCountsComments)
{
    // An empty room gives a null message.
    EXPECT_TRUE(textMessages()->lastTextMessageByRoomId(m_roomId).isNull());
    const qint64 topLevel = addTextMessage(m_alice, m_roomId);
    const qint64 comment = addTextMessage(m_bob, m_roomId, topLevel);
    addTextMessage(m_alice, m_otherRoomId);
    // The newest message of the room is a comment, so the two queries must differ: the first
    // returns the comment, the second passes over it to its parent.
    EXPECT_EQ(textMessages()->lastTextMessageByRoomId(m_roomId).textMessageId(), comment);
    EXPECT_EQ(textMessages()->lastTopLevelTextMessageInRoom(m_roomId).textMessageId(), topLevel);
    EXPECT_EQ(
        textMessages()->lastTextMessageByUserIdAndRoomId(m_bob, m_roomId).textMessageId(), comment);
}

TEST_F(TextMessageEngineQueriesTest, LastMainThreadMessageSkipsNewerComments)
{
    const qint64 alicesTopLevel = addTextMessage(m_alice, m_roomId);
    const qint64 bobsTopLevel = addTextMessage(m_bob, m_roomId);
    // Both of these comments by Alice are newer than her only top-level message, one in Bob's
    // thread and one in her own. Neither may be returned below.
    addTextMessage(m_alice, m_roomId, bobsTopLevel);
    addTextMessage(m_alice, m_roomId, alicesTopLevel);
    EXPECT_EQ(textMessages()
                  ->lastTextMessageInMainThreadByUserIdAndRoomId(m_alice, m_roomId)
                  .textMessageId(),
        alicesTopLevel);
    // Bob has written nothing in the other room, so the result is null even though he is a member
    // there.
    EXPECT_TRUE(textMessages()
                    ->lastTextMessageInMainThreadByUserIdAndRoomId(m_bob, m_otherRoomId)
                    .isNull());
}

TEST_F(TextMessageEngineQueriesTest, LastDiscussionMessageOfAUserCountsTheTopLevelMessage)
{
    const qint64 topLevel = addTextMessage(m_alice, m_roomId);
    const qint64 bobsComment = addTextMessage(m_bob, m_roomId, topLevel);
    // Bob's newest message in the room, but outside the discussion; it must not replace his
    // comment in the result.
    addTextMessage(m_bob, m_roomId);

    // Alice wrote no comment, so the top-level message itself is her last one in the discussion.
    EXPECT_EQ(textMessages()
                  ->lastTextMessageInDiscussionByUserIdAndParentTextMessageId(m_alice, topLevel)
                  .textMessageId(),
        topLevel);
    EXPECT_EQ(textMessages()
                  ->lastTextMessageInDiscussionByUserIdAndParentTextMessageId(m_bob, topLevel)
                  .textMessageId(),
        bobsComment);

    // A comment given as the top-level message: only the given id is searched.
    test_support::LogCapture log;
    EXPECT_EQ(textMessages()
                  ->lastTextMessageInDiscussionByUserIdAndParentTextMessageId(m_bob, bobsComment)
                  .textMessageId(),
        bobsComment);
    // The wrong kind of id is logged as critical, yet the call still returns a message, as checked
    // just above.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { quoted(QStringLiteral("Top level TextMessage expected by textMessageId=%1.")
                                 .arg(bobsComment)) });
}

TEST_F(TextMessageEngineQueriesTest, DiscussionIdsAndAuthors)
{
    const qint64 topLevel = addTextMessage(m_alice, m_roomId);
    const qint64 first = addTextMessage(m_bob, m_roomId, topLevel);
    const qint64 second = addTextMessage(m_bob, m_roomId, topLevel);
    // A later top-level message by Alice starts its own thread, so neither its id nor its author
    // may appear in the results below.
    addTextMessage(m_alice, m_roomId);

    // The set holds the comments only, without the top-level message.
    EXPECT_EQ(textMessages()->discussionTextMessageIdsByTopLevelTextMessageId(topLevel),
        FlatSet<qint64>({ first, second }));
    // The top-level author is not among them unless he commented.
    EXPECT_EQ(textMessages()->discussionUserIdsByTopLevelTextMessageId(topLevel),
        FlatSet<qint64>({ m_bob }));

    test_support::LogCapture log;
    // A comment's id and an unknown id both give an empty set. Only the log tells them apart,
    // which is why both entries are compared, in the order of the calls.
    EXPECT_TRUE(textMessages()->discussionTextMessageIdsByTopLevelTextMessageId(first).isEmpty());
    EXPECT_TRUE(textMessages()->discussionTextMessageIdsByTopLevelTextMessageId(999).isEmpty());
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList {
            quoted(
                QStringLiteral("Top level TextMessage expected by textMessageId=%1.").arg(first)),
            quoted(QStringLiteral("TextMessage not found by textMessageId=999.")),
        }));
}

TEST_F(TextMessageEngineQueriesTest, MessagesByIdsLeaveOutRoomsTheReaderLeft)
{
    const qint64 kept = addTextMessage(m_alice, m_roomId);
    const qint64 left = addTextMessage(m_alice, m_otherRoomId);
    // Bob leaves after the message was stored. The message stays in the room; only his view of it
    // changes.
    engine()->userToRoomRelationEngine()->deleteUserToRoomRelationByUserIdAndRoomId(
        m_bob, m_otherRoomId);

    // The unknown id 999 is left out of the result, just like the message of the room Bob left,
    // and the remaining id is still returned.
    const TextMessageSet visible
        = textMessages()->textMessagesByTextMessageIdsAndUserId({ kept, left, 999 }, m_bob);
    EXPECT_EQ(visible.textMessageIds(), FlatSet<qint64>({ kept }));
    // Alice is still in both rooms, which shows that the message was hidden from Bob and not
    // deleted.
    EXPECT_EQ(textMessages()
                  ->textMessagesByTextMessageIdsAndUserId({ kept, left }, m_alice)
                  .textMessageIds(),
        FlatSet<qint64>({ kept, left }));
}

TEST_F(TextMessageEngineQueriesTest, MeetingsComeSortedByTheirStart)
{
    const qint64 hour = 3600000;
    // The meetings are created out of order: ten o'clock comes before nine, so sorting by id would
    // give a different list from sorting by start.
    const qint64 tenOClock = addMeeting(m_roomId, DateTimeDuration(10 * hour, hour));
    const qint64 nineOClock = addMeeting(m_otherRoomId, DateTimeDuration(9 * hour, hour));
    const qint64 noTime = addMeeting(m_roomId, DateTimeDuration());
    addTextMessage(m_alice, m_roomId);
    // Bob is not in this room. Its meeting starts at one hour, so if it were wrongly included it
    // would appear between noTime and nineOClock.
    const qint64 strangersRoom = addRoom({ addUser(QStringLiteral("carol")) });
    addMeeting(strangersRoom, DateTimeDuration(hour, hour));

    // A meeting with a default DateTimeDuration is kept and sorts before those with a start.
    EXPECT_EQ(textMessages()->meetingTextMessageIdsByUserIdSortedByMeetingDateTime(m_bob),
        (QList<qint64> { noTime, nineOClock, tenOClock }));
    // The query by room leaves out the meeting in m_otherRoomId, and the type filter drops the
    // plain message added above.
    EXPECT_EQ(textMessages()
                  ->textMessagesByRoomIdsAndTextMessageType({ m_roomId }, TextMessageType::Meeting)
                  .textMessageIds(),
        FlatSet<qint64>({ tenOClock, noTime }));
}

TEST_F(TextMessageEngineQueriesTest, PagesFollowOneThreadExactly)
{
    const qint64 first = addTextMessage(m_alice, m_roomId);
    const qint64 comment = addTextMessage(m_bob, m_roomId, first);
    const qint64 second = addTextMessage(m_alice, m_roomId);
    const qint64 third = addTextMessage(m_alice, m_roomId);

    // The second argument picks the thread: 0 is the main thread, a top-level id its comments. The
    // third is the starting message, which is not part of the page. Below third the main thread
    // holds first and second, and the comment between them is skipped.
    EXPECT_EQ(textMessages()->previousTextMessagesInRoom(m_roomId, 0, third, 10).textMessageIds(),
        FlatSet<qint64>({ first, second }));
    // With a limit of 1, the page holds the message closest to the start: second, not third.
    EXPECT_EQ(textMessages()->nextTextMessagesInRoom(m_roomId, 0, first, 1).textMessageIds(),
        FlatSet<qint64>({ second }));
    // Here first is both thread and starting point, so the page holds its comment and none of the
    // newer main-thread messages.
    EXPECT_EQ(textMessages()->nextTextMessagesInRoom(m_roomId, first, first, 10).textMessageIds(),
        FlatSet<qint64>({ comment }));
    // The second argument is no thread here: passing first returns the main-thread messages second
    // and third, not the comment on first.
    EXPECT_EQ(textMessages()->latestTextMessagesInRoom(m_roomId, first, 2).textMessageIds(),
        FlatSet<qint64>({ second, third }));
    // The map, the author list and the total count span all threads, so the comment and its author
    // Bob are included.
    EXPECT_EQ(textMessages()->textMessageIdToLastModifiedMap(m_roomId).entityIds(),
        FlatSet<qint64>({ first, comment, second, third }));
    EXPECT_EQ(textMessages()->userIdsWhoCreatedTextMessagesInRoom(m_roomId),
        FlatSet<qint64>({ m_alice, m_bob }));
    EXPECT_EQ(textMessages()->textMessageCount(), 4);
}

} // namespace

} // namespace engine_test
