/*
 * Runs room creation, update, deletion, history clearing and queries through a RoomEngine and
 * checks them from outside by the events sent, the critical log texts and what the engines return
 * afterwards. A test first stores users, rooms and messages through the fixture's add functions
 * and only then makes its EngineEventRecorder and LogCapture, so events and texts of the setup
 * stay out of the expectations. Refused calls are checked for both sides: the exact critical text,
 * and that no event was sent and the stored data is as before. Two fixtures build on
 * RoomEngineTest: one is run once per bad argument set, the other prepares a small discussion with
 * fixed times.
 */
#include "engine/src/RoomEngine.h"

#include "engine/src/AttachmentUploadTaskEngine.h"
#include "engine/src/ChatHistoryClearedEngineEvent.h"
#include "engine/src/RoomDeletedEngineEvent.h"
#include "engine/src/RoomPictureEngine.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "foundation/prime/src/TimeRange.h"
#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomPictureProperties.h"
#include "model/users_rooms/src/RoomSet.h"
#include "test_support/src/LogCapture.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace engine_test {
namespace {

using test_support::LogCapture;

// The two times are fixed at 10 and 20, so that two calls with the same id and name give equal
// rooms. Tests rely on this when they build the expected room anew instead of keeping the one they
// passed in.
Room publicRoom(qint64 roomId, const QString& name = QStringLiteral("room"))
{
    return Room(roomId, RoomType::Public, name, RoomProperties(), 10, 20);
}

// Gives each user a relation with default properties, so no one is a moderator. It serves both as
// an argument of createRoom and as the expected value for relations read back.
UserToRoomRelationSet members(qint64 roomId, const QList<qint64>& userIds)
{
    QList<UserToRoomRelation> relations;
    for (const qint64 userId : userIds)
        relations.append(UserToRoomRelation(userId, roomId, {}));
    return UserToRoomRelationSet(relations);
}

class RoomEngineTest : public UsersRoomsTestFixture
{
protected:
    RoomEngine* rooms() const { return engine()->roomEngine(); }

    // Fits events whose text shows m_roomId as their single field. Events that also carry
    // attachments or users to notify have their text spelled out in the tests.
    static QString roomText(const char* className, qint64 roomId)
    {
        return eventText(className, QStringLiteral("m_roomId=%1").arg(roomId));
    }
};

// The members differ in their properties, bert being a moderator, so the comparison of the
// relations at the end also shows that the properties are stored with them.
TEST_F(RoomEngineTest, CreateStoresTheRoomWithItsMembersAndAnnouncesOnlyTheRoom)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 bert = addUser(QStringLiteral("bert"));
    const qint64 roomId = rooms()->nextRoomId();
    UserToRoomRelationProperties moderator;
    moderator.setIsModerator(true);
    const UserToRoomRelationSet relations(QList<UserToRoomRelation> {
        UserToRoomRelation(bert, roomId, moderator), UserToRoomRelation(anna, roomId, {}) });
    EngineEventRecorder recorder(engine());
    qsizetype membersSeenByListener = 0;
    // Reads the members from inside the event. A listener that sees both of them proves that the
    // relations are stored before the room is announced; a check after createRoom returned could
    // not tell the order.
    recorder.onEvent = [&](const EngineEvent&) {
        membersSeenByListener
            = engine()->userToRoomRelationEngine()->userIdsByRoomId(roomId).size();
    };

    rooms()->createRoom(publicRoom(roomId, QStringLiteral("lobby")), relations);

    // The list is compared as a whole, so an additional event for either of the two members would
    // fail here.
    EXPECT_EQ(recorder.texts(), QStringList { roomText("RoomCreatedEngineEvent", roomId) });
    EXPECT_EQ(membersSeenByListener, 2);
    EXPECT_EQ(rooms()->findRoomByRoomId(roomId), publicRoom(roomId, QStringLiteral("lobby")));
    EXPECT_EQ(engine()->userToRoomRelationEngine()->userToRoomRelationsByRoomId(roomId), relations);
}

// One way of calling createRoom wrongly, together with the critical text it must log. The
// arguments are built by a function because the ids of the stored user and room are known only
// once the test runs.
struct CreateRoomFailure
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char* name;
    // Builds the arguments from the stored user and the id of a stored room, and the expected
    // critical text.
    std::function<void(qint64 userId, qint64 storedRoomId, Room* room,
        UserToRoomRelationSet* relations, QString* text)>
        make;
};

// Takes WithParamInterface and not TestWithParam, because the fixture already brings in
// testing::Test and a second copy of that base would be ambiguous.
class RoomEngineCreateFailureTest : public RoomEngineTest,
                                    public ::testing::WithParamInterface<CreateRoomFailure>
{
};

// Shared body of the failure cases. One room with one member is stored beforehand, so a refused
// call can be seen neither to add anything nor to touch what was there.
TEST_P(RoomEngineCreateFailureTest, WritesNothing)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 storedRoomId = addPublicRoom({ anna });
    // Copied before the call: in the TakenId case the refused room has the same id but another
    // name, and only this copy shows that the stored one was not overwritten.
    const Room storedRoom = rooms()->findRoomByRoomId(storedRoomId);
    Room room;
    UserToRoomRelationSet relations;
    QString expected;
    // The room and the relations start out null and empty; a case sets just what it needs.
    // NullRoom leaves the room alone and NoMembers leaves the relations alone.
    GetParam().make(anna, storedRoomId, &room, &relations, &expected);
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    rooms()->createRoom(room, relations);

    EXPECT_EQ(capture.texts(QtCriticalMsg), QStringList { expected });
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(rooms()->allRooms().rooms(), QList<Room> { storedRoom });
    // Looks at the relations of all rooms, not of the refused one, since a case may name members
    // of a different room id than the room it passes.
    EXPECT_EQ(engine()->userToRoomRelationEngine()->allUserToRoomRelations(),
        members(storedRoomId, { anna }));
}

// Each case is meant to break one rule while the rest of its arguments hold. For an unused room id
// the cases take storedRoomId + 1, and 99 is a user id nobody has. In UnknownLastMember the valid
// user stands before 99, so an engine that stored members one by one while checking them would
// leave the first relation behind. MemberOfAnotherRoom pairs room storedRoomId + 1 with a relation
// for storedRoomId + 2.
INSTANTIATE_TEST_SUITE_P(RoomEngineTest, RoomEngineCreateFailureTest,
    ::testing::Values(
        CreateRoomFailure { "NullRoom",
            [](qint64 userId, qint64, Room* room, UserToRoomRelationSet* relations, QString* text) {
                *relations = members(0, { userId });
                *text = QStringLiteral("Wrong room argument: \"%1\"").arg(room->toString());
            } },
        CreateRoomFailure { "NoMembers",
            [](qint64, qint64 storedRoomId, Room* room, UserToRoomRelationSet*, QString* text) {
                *room = publicRoom(storedRoomId + 1);
                *text = QStringLiteral("Wrong userToRoomRelations argument: is empty");
            } },
        CreateRoomFailure { "TakenId",
            [](qint64 userId, qint64 storedRoomId, Room* room, UserToRoomRelationSet* relations,
                QString* text) {
                *room = publicRoom(storedRoomId, QStringLiteral("other name"));
                *relations = members(storedRoomId, { userId });
                *text = QStringLiteral("Room already exists with roomId= %1").arg(storedRoomId);
            } },
        CreateRoomFailure { "UnknownLastMember",
            [](qint64 userId, qint64 storedRoomId, Room* room, UserToRoomRelationSet* relations,
                QString* text) {
                *room = publicRoom(storedRoomId + 1);
                *relations = members(storedRoomId + 1, { userId, 99 });
                *text = QStringLiteral("Wrong UserToRoomRelation: user not found by userId: 99");
            } },
        CreateRoomFailure { "MemberOfAnotherRoom",
            [](qint64 userId, qint64 storedRoomId, Room* room, UserToRoomRelationSet* relations,
                QString* text) {
                *room = publicRoom(storedRoomId + 1);
                *relations = members(storedRoomId + 2, { userId });
                *text = QStringLiteral(
                    "Wrong UserToRoomRelation: userToRoomRelation.roomId() != room.roomId()");
            } }),
    [](const ::testing::TestParamInfo<CreateRoomFailure>& info) {
        return std::string(info.param.name);
    });

// The second call names the same pair in reverse order. It must find the room of the first call
// and be refused, which leaves one room, one event and one critical text.
TEST_F(RoomEngineTest, APairOfUsersGetsOnePrivateRoomWhoeverAsks)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 bert = addUser(QStringLiteral("bert"));
    EngineEventRecorder recorder(engine());
    LogCapture capture;
    // Taken ahead of the calls as a lower bound for the creation time, which the engine sets
    // itself, as createPrivateRoom is given no time.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();

    rooms()->createPrivateRoom(anna, bert);
    rooms()->createPrivateRoom(bert, anna);

    EXPECT_EQ(capture.texts(QtCriticalMsg),
        QStringList { QStringLiteral("Private room already exists") });
    ASSERT_EQ(rooms()->allRooms().rooms().size(), 1);
    const Room room = rooms()->allRooms().rooms().first();
    EXPECT_EQ(rooms()->findPrivateRoomByUserIds(bert, anna), room);
    EXPECT_EQ(recorder.texts(), QStringList { roomText("RoomCreatedEngineEvent", room.roomId()) });
    EXPECT_EQ(room.roomType(), RoomType::Private);
    EXPECT_TRUE(room.roomName().isEmpty());
    EXPECT_EQ(room.properties(), RoomProperties());
    // A new room counts as last modified when it was created. Both values must come from one
    // reading of the clock, or they could differ by a millisecond.
    EXPECT_EQ(room.createdUtcMillis(), room.lastModifiedUtcMillis());
    EXPECT_GE(room.createdUtcMillis(), before);
    EXPECT_EQ(engine()->userToRoomRelationEngine()->userToRoomRelationsByRoomId(room.roomId()),
        members(room.roomId(), { anna, bert }));
}

// Tries the unknown id 99 in both positions, because each is caught by a different check and logs
// a different text: as the second argument by a user lookup, as the first by the check of the
// relations.
TEST_F(RoomEngineTest, PrivateRoomWithAnUnknownUserIsRefused)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    EngineEventRecorder recorder(engine());
    {
        // Each call gets a capture of its own, so that its text is compared apart from that of the
        // other call. The recorder outside spans both.
        LogCapture capture;
        rooms()->createPrivateRoom(anna, 99);
        EXPECT_EQ(capture.texts(QtCriticalMsg),
            QStringList { QStringLiteral("\"User not found by user-id=99\"") });
    }
    {
        LogCapture capture;
        rooms()->createPrivateRoom(99, anna);
        EXPECT_EQ(capture.texts(QtCriticalMsg),
            QStringList {
                QStringLiteral("Wrong UserToRoomRelation: user not found by userId: 99") });
    }
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(rooms()->allRooms().rooms().isEmpty());
    EXPECT_TRUE(engine()->userToRoomRelationEngine()->allUserToRoomRelations().isEmpty());
}

// Being together in a public room does not make a private room, nor does a private room that only
// one of the two is in.
TEST_F(RoomEngineTest, SharedPublicRoomsAreNoPrivateRoom)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 bert = addUser(QStringLiteral("bert"));
    addPublicRoom({ anna, bert });
    addPrivateRoom(anna, addUser(QStringLiteral("carl")));

    EXPECT_TRUE(rooms()->findPrivateRoomByUserIds(anna, bert).isNull());
    // Asking for a user paired with himself must give a null room, although anna is in a private
    // room with carl by now.
    EXPECT_TRUE(rooms()->findPrivateRoomByUserIds(anna, anna).isNull());
    // Created as bert and anna but looked up as anna and bert: the order of the pair plays no part
    // in finding the room.
    const qint64 privateRoom = addPrivateRoom(bert, anna);
    EXPECT_EQ(rooms()->findPrivateRoomByUserIds(anna, bert).roomId(), privateRoom);
}

// An update never creates: the room with the unused id roomId + 1 is logged as not found, sends no
// event and is still absent afterwards.
TEST_F(RoomEngineTest, UpdateReplacesAStoredRoomOnly)
{
    const qint64 roomId = addPublicRoom({ addUser(QStringLiteral("anna")) });
    EngineEventRecorder recorder(engine());

    rooms()->updateRoom(publicRoom(roomId, QStringLiteral("renamed")));
    {
        LogCapture capture;
        rooms()->updateRoom(publicRoom(roomId + 1, QStringLiteral("ghost")));
        EXPECT_EQ(capture.texts(QtCriticalMsg),
            QStringList { QStringLiteral("\"Room not found by roomId=%1.\"").arg(roomId + 1) });
    }

    EXPECT_EQ(recorder.texts(), QStringList { roomText("RoomUpdatedEngineEvent", roomId) });
    EXPECT_EQ(rooms()->findRoomByRoomId(roomId).roomName(), QStringLiteral("renamed"));
    EXPECT_TRUE(rooms()->findRoomByRoomId(roomId + 1).isNull());
}

// Fills a room with everything that hangs on it, namely a picture, a message with a comment, an
// attachment on both and a running upload, next to a second room that must come through untouched.
TEST_F(RoomEngineTest, DeletionTakesTheRoomsContentsAndAnnouncesLast)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 bert = addUser(QStringLiteral("bert"));
    const qint64 carl = addUser(QStringLiteral("carl"));
    // The members are handed over as carl, anna, bert on purpose; the events expected below come
    // in the order in which the users were added.
    const qint64 roomId = addPublicRoom({ carl, anna, bert });
    const qint64 keptRoom = addPublicRoom({ anna });
    const qint64 message = addTextMessage(anna, roomId);
    const qint64 comment = addTextMessage(bert, roomId, message);
    const qint64 firstAttachment = addAttachment(message);
    const qint64 secondAttachment = addAttachment(comment);
    const qint64 keptMessage = addTextMessage(anna, keptRoom);
    const qint64 keptAttachment = addAttachment(keptMessage);
    engine()->roomPictureEngine()->createOrUpdateRoomPicture(
        roomId, QByteArrayLiteral("picture"), RoomPictureProperties());
    engine()->attachmentUploadTaskEngine()->createAttachmentUploadTask(AttachmentUploadTask(
        secondAttachment, QStringLiteral("/tmp/upload"), AttachmentUploadTaskState::Active));
    EngineTestStack::endPass();
    EngineEventRecorder recorder(engine());
    // The event's text shows only how many attachments were deleted, so the ids themselves are
    // picked out of the event and compared separately.
    FlatSet<qint64> deletedAttachmentIds;
    recorder.onEvent = [&](const EngineEvent& event) {
        if (event.type() == EngineEventType::RoomDeleted)
            deletedAttachmentIds
                = static_cast<const RoomDeletedEngineEvent&>(event).m_deletedAttachmentIds;
    };

    rooms()->deleteRoomByRoomId(roomId);
    EngineTestStack::endPass();

    // Pins the order: whatever belongs to the room is announced first and the room itself last.
    // The deleted messages and attachments send no events of their own; the attachments are
    // reported by id inside the last one.
    EXPECT_EQ(recorder.types(),
        (QList<EngineEventType::Value> { EngineEventType::RoomPictureDeleted,
            EngineEventType::AttachmentUploadTaskDeleted,
            EngineEventType::UserToRoomRelationDeleted, EngineEventType::UserToRoomRelationDeleted,
            EngineEventType::UserToRoomRelationDeleted, EngineEventType::RoomDeleted }));
    // Every relation event lists all three members, even after the first relations are gone, so
    // the users to notify have to be collected before any member is removed.
    const QString allMembers = QStringLiteral("{%1,%2,%3}").arg(anna).arg(bert).arg(carl);
    QStringList expected { roomText("RoomPictureDeletedEngineEvent", roomId) };
    for (const qint64 member : { anna, bert, carl })
        expected.append(eventText("UserToRoomRelationDeletedEngineEvent",
            QStringLiteral("m_userId=%1, m_roomId=%2, m_usersToNotify=%3")
                .arg(member)
                .arg(roomId)
                .arg(allMembers)));
    expected.append(eventText("RoomDeletedEngineEvent",
        QStringLiteral("m_roomId=%1, m_deletedAttachmentIds.size()=2, m_usersToNotify=%2")
            .arg(roomId)
            .arg(allMembers)));
    QStringList texts = recorder.texts();
    // Drops the upload task's event, the second in the list, whose type was checked above. The
    // remaining texts then line up with the expected ones.
    texts.removeAt(1);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(deletedAttachmentIds, (FlatSet<qint64> { firstAttachment, secondAttachment }));

    EXPECT_TRUE(rooms()->findRoomByRoomId(roomId).isNull());
    EXPECT_TRUE(engine()->roomPictureEngine()->findRoomPictureByRoomId(roomId).isNull());
    EXPECT_TRUE(engine()->userToRoomRelationEngine()->userIdsByRoomId(roomId).isEmpty());
    EXPECT_TRUE(engine()->textMessageEngine()->findTextMessageByTextMessageId(message).isNull());
    EXPECT_TRUE(engine()->textMessageEngine()->findTextMessageByTextMessageId(comment).isNull());
    EXPECT_TRUE(
        engine()->attachmentEngine()->findAttachmentByAttachmentId(firstAttachment).isNull());
    EXPECT_TRUE(engine()
                    ->attachmentUploadTaskEngine()
                    ->findAttachmentUploadTaskByAttachmentId(secondAttachment)
                    .isNull());
    // The same user wrote in both rooms, so a deletion that went by author and not by room would
    // show here.
    EXPECT_FALSE(
        engine()->textMessageEngine()->findTextMessageByTextMessageId(keptMessage).isNull());
    EXPECT_FALSE(
        engine()->attachmentEngine()->findAttachmentByAttachmentId(keptAttachment).isNull());
    EXPECT_EQ(
        engine()->userToRoomRelationEngine()->userIdsByRoomId(keptRoom), FlatSet<qint64> { anna });
}

// Deleting and clearing share the rule for an unknown room: one critical text for each call, no
// event, and the room that does exist stays.
TEST_F(RoomEngineTest, DeletionOfAnUnknownRoomChangesNothing)
{
    const qint64 roomId = addPublicRoom({ addUser(QStringLiteral("anna")) });
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    rooms()->deleteRoomByRoomId(roomId + 1);
    rooms()->clearChatHistory(roomId + 1, TimeRange(0, 1000));

    const QString expected = QStringLiteral("\"Room not found by roomId=%1.\"").arg(roomId + 1);
    EXPECT_EQ(capture.texts(QtCriticalMsg), (QStringList { expected, expected }));
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_FALSE(rooms()->findRoomByRoomId(roomId).isNull());
}

// Stores two discussions whose comments were written later than the messages they answer: early at
// 100 with a comment at 5000, and outside at 1000 with a comment at 1100. The message middle at
// 300 has no comments. That lets a range cover a message without its comment, or the other way
// round.
class RoomEngineClearChatHistoryTest : public RoomEngineTest
{
protected:
    void SetUp() override
    {
        anna = addUser(QStringLiteral("anna"));
        bert = addUser(QStringLiteral("bert"));
        roomId = addPublicRoom({ anna, bert });
        // The last two arguments are the message being answered, 0 for one at the top level, and
        // the time of writing that the ranges are held against.
        early = addTextMessage(anna, roomId, 0, 100);
        earlyAttachment = addAttachment(early);
        // Written long after the range, under a message inside it.
        lateComment = addTextMessage(bert, roomId, early, 5000);
        lateCommentAttachment = addAttachment(lateComment);
        middle = addTextMessage(bert, roomId, 0, 300);
        outside = addTextMessage(anna, roomId, 0, 1000);
        outsideComment = addTextMessage(bert, roomId, outside, 1100);
        outsideAttachment = addAttachment(outside);
        EngineTestStack::endPass();
    }

    bool exists(qint64 textMessageId) const
    {
        return !engine()
                    ->textMessageEngine()
                    ->findTextMessageByTextMessageId(textMessageId)
                    .isNull();
    }

    qint64 anna = 0;
    qint64 bert = 0;
    qint64 roomId = 0;
    qint64 early = 0;
    qint64 earlyAttachment = 0;
    qint64 lateComment = 0;
    qint64 lateCommentAttachment = 0;
    qint64 middle = 0;
    qint64 outside = 0;
    qint64 outsideComment = 0;
    qint64 outsideAttachment = 0;
};

// The range 50 to 400 holds the top-level messages at 100 and 300. The comment at 5000 goes too
// because its parent goes, while the discussion begun at 1000 stays whole.
TEST_F(RoomEngineClearChatHistoryTest, TopLevelMessagesInTheRangeGoWithTheirWholeDiscussion)
{
    EngineEventRecorder recorder(engine());
    FlatSet<qint64> deletedAttachmentIds;
    // The cast needs every event seen here to be a ChatHistoryClearedEngineEvent; the comparison
    // of the recorded texts below holds the call to that single event.
    recorder.onEvent = [&](const EngineEvent& event) {
        deletedAttachmentIds
            = static_cast<const ChatHistoryClearedEngineEvent&>(event).m_deletedAttachmentIds;
    };

    rooms()->clearChatHistory(roomId, TimeRange(50, 400));
    EngineTestStack::endPass();

    EXPECT_EQ(recorder.texts(),
        QStringList { eventText("ChatHistoryClearedEngineEvent",
            QStringLiteral("m_roomId=%1, m_deletedAttachmentIds.size()=2, m_usersToNotify={%2,%3}")
                .arg(roomId)
                .arg(anna)
                .arg(bert)) });
    // One attachment hangs on the message in the range and one on its late comment, so the
    // attachments are gathered over the whole discussion and not just over the messages the range
    // matched.
    EXPECT_EQ(deletedAttachmentIds, (FlatSet<qint64> { earlyAttachment, lateCommentAttachment }));
    EXPECT_FALSE(exists(early));
    EXPECT_FALSE(exists(lateComment));
    EXPECT_FALSE(exists(middle));
    EXPECT_TRUE(exists(outside));
    EXPECT_TRUE(exists(outsideComment));
    EXPECT_TRUE(
        engine()->attachmentEngine()->findAttachmentByAttachmentId(earlyAttachment).isNull());
    EXPECT_FALSE(
        engine()->attachmentEngine()->findAttachmentByAttachmentId(outsideAttachment).isNull());
    // Clearing empties the history only: the room and both of its members remain.
    EXPECT_FALSE(rooms()->findRoomByRoomId(roomId).isNull());
    EXPECT_EQ(engine()->userToRoomRelationEngine()->userIdsByRoomId(roomId).size(), 2);
}

// Finding nothing to clear is no error, so unlike an unknown room it logs nothing critical, and it
// sends no event either.
TEST_F(RoomEngineClearChatHistoryTest, RangesWithoutTopLevelMessagesDoNothing)
{
    EngineEventRecorder recorder(engine());
    LogCapture capture;

    rooms()->clearChatHistory(roomId, TimeRange());
    // Only comments were written in this range.
    rooms()->clearChatHistory(roomId, TimeRange(1050, 6000));
    // Begins after the latest message, the comment at 5000, so nothing at all was written in it.
    rooms()->clearChatHistory(roomId, TimeRange(7000, 8000));

    EXPECT_EQ(recorder.count(), 0);
    EXPECT_TRUE(capture.texts(QtCriticalMsg).isEmpty());
    for (const qint64 textMessageId : { early, lateComment, middle, outside, outsideComment })
        EXPECT_TRUE(exists(textMessageId)) << textMessageId;
}

// Anna and bert share one public and one private room and each has a public room alone, so a query
// that ignored the user or the room type would return too many ids.
TEST_F(RoomEngineTest, RoomQueriesFilterTheStoredRooms)
{
    const qint64 anna = addUser(QStringLiteral("anna"));
    const qint64 bert = addUser(QStringLiteral("bert"));
    const qint64 shared = addPublicRoom({ anna, bert });
    const qint64 annasOwn = addPublicRoom({ anna });
    const qint64 privateRoom = addPrivateRoom(anna, bert);
    const qint64 bertsOwn = addPublicRoom({ bert });

    // An id without a room, 99 here, is passed over and the rooms for the other ids are still
    // returned.
    EXPECT_EQ(rooms()->roomsByRoomIds({ bertsOwn, 99, shared }).roomIds(),
        (FlatSet<qint64> { shared, bertsOwn }));
    EXPECT_EQ(rooms()->roomsByUserId(anna).roomIds(),
        (FlatSet<qint64> { shared, annasOwn, privateRoom }));
    EXPECT_EQ(rooms()->roomIdsByUserIdAndRoomType(anna, RoomType::Public),
        (FlatSet<qint64> { shared, annasOwn }));
    EXPECT_EQ(rooms()->roomsByUserIdAndRoomType(bert, RoomType::Private).roomIds(),
        FlatSet<qint64> { privateRoom });
    EXPECT_TRUE(rooms()->isUserInRoom(anna, annasOwn));
    EXPECT_FALSE(rooms()->isUserInRoom(anna, bertsOwn));
    // For a room that does not exist the answer is plainly false.
    EXPECT_FALSE(rooms()->isUserInRoom(anna, 99));
    EXPECT_EQ(rooms()->allRooms().rooms().size(), 4);
}

} // namespace
} // namespace engine_test
