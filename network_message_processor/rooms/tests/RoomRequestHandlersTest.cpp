// Creating, cloning, renaming and deleting rooms, clearing their history and setting their
// flags, permissions and pictures, from real clients through the processor of a real server.

#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "client_server_protocol/src/permissions/SetSpecificRoomPermissionsRequest.h"
#include "client_server_protocol/src/room/ClearChatHistoryRequest.h"
#include "client_server_protocol/src/room/ClonePublicRoomRequest.h"
#include "client_server_protocol/src/room/ClonePublicRoomResponse.h"
#include "client_server_protocol/src/room/CreatePrivateRoomRequest.h"
#include "client_server_protocol/src/room/CreatePrivateRoomResponse.h"
#include "client_server_protocol/src/room/CreatePublicRoomRequest.h"
#include "client_server_protocol/src/room/CreatePublicRoomResponse.h"
#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "client_server_protocol/src/room/RenamePublicRoomRequest.h"
#include "client_server_protocol/src/room/SetAutoAddNewUsersToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfAddToRoomRequest.h"
#include "client_server_protocol/src/room/SetCanUsersSelfRemoveFromRoomRequest.h"
#include "client_server_protocol/src/room_picture/RoomPictureChangedEvent.h"
#include "client_server_protocol/src/room_picture/SetRoomPictureRequest.h"
#include "engine/src/RoomPictureEngine.h"
#include "foundation/prime/src/TimeRange.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomPictureProperties.h"
#include "model/users_rooms/src/RoomProperties.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/RoomType.h"
#include "network_message_processor/rooms/tests/RoomsServerFixture.h"
#include "server/src/DataSyncRequiredEventSender.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QDateTime>

#include <functional>

namespace rooms_test {
namespace {

using namespace client_server_protocol;

// 86,400,000 ms. It serves as the age limit in the clearing test and as the unit for the ages of
// its messages.
constexpr qint64 kOneDayMillis = 24LL * 60 * 60 * 1000;

// Reads rooms, memberships and events from the server's engine, so a test can compare what was
// stored with what the client was told.
class RoomRequestHandlersTest : public RoomsServerFixture
{
protected:
    Room room(qint64 roomId) const { return engine()->roomEngine()->findRoomByRoomId(roomId); }
    UserToRoomRelation membership(qint64 userId, qint64 roomId) const
    {
        return engine()->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(
            userId, roomId);
    }
    // Replaces the complete property set: a flag not set in p falls back to its default, so a
    // caller passes everything the membership should hold.
    void setMembership(qint64 userId, qint64 roomId, const UserToRoomRelationProperties& p)
    {
        engine()->userToRoomRelationEngine()->updateUserToRoomRelation(
            UserToRoomRelation(userId, roomId, p));
    }
    // Counts the rooms of the whole server, the fixture's own included, so tests compare it with a
    // count taken beforehand and not with a fixed number.
    qsizetype roomCount() const { return engine()->roomEngine()->allRooms().rooms().size(); }
    // The count runs from the last forgetEngineEvents(), or from the fixture's set-up if a test
    // has not called it.
    int eventCount(EngineEventType type) const { return int(engineEventsSinceSetUp().count(type)); }
    /// A permission set that differs from the defaults in more than one place.
    static RoomPermissions somePermissions()
    {
        const PermissionState d = PermissionState::Denied;
        const PermissionState g = PermissionState::Granted;
        const PermissionState i = PermissionState::Inherited;
        // The pattern d, g, i runs through 25 arguments and ends on d: 9 denied, 8 granted and 8
        // inherited. Neighbours differ, so two adjacent permissions swapped on the way to storage
        // would be noticed.
        return RoomPermissions(
            d, g, i, d, g, i, d, g, i, d, g, i, d, g, i, d, g, i, d, g, i, d, g, i, d);
    }
    /// After a notice reached the member, the same round of notices is over: whatever the
    /// outsider got by then is all it gets.
    void expectResyncOnlyForBob()
    {
        // Fits tests in which bob is a member of the changed room and carol is not.
        EXPECT_TRUE(resyncReaches(m_bobClient));
        EXPECT_EQ(resyncCount(m_carolClient), 0);
    }
};

TEST_F(RoomRequestHandlersTest, CreatePublicRoomTrimsTheNameAndMakesTheRequesterItsModerator)
{
    // The name has blanks and a tab in front and two blanks behind; the stored name below has lost
    // them on both sides.
    const auto response = ask<CreatePublicRoomResponse>(m_aliceClient,
        CreatePublicRoomRequest(nextRequestId(), QStringLiteral(" \t Team  ")),
        NetworkMessageType::CreatePublicRoomResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    const Room created = room(response->createdRoomId());
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(created.roomName(), QStringLiteral("Team"));
    EXPECT_TRUE(created.roomType() == RoomType::Public);
    // Specific permissions all Inherited, auto-add and self-add off, self-remove on.
    EXPECT_TRUE(created.properties() == RoomProperties());
    EXPECT_TRUE(created.properties().canUserSelfRemoveFromThisRoom());
    EXPECT_FALSE(created.properties().autoAddNewUsersToThisRoom());
    // The complete member set is compared, so the test also fails if another user was put into the
    // new room.
    const UserToRoomRelationSet members
        = engine()->userToRoomRelationEngine()->userToRoomRelationsByRoomId(created.roomId());
    UserToRoomRelationProperties moderator;
    moderator.setIsModerator(true);
    EXPECT_TRUE(members
        == UserToRoomRelationSet({ UserToRoomRelation(m_alice, created.roomId(), moderator) }));
    // Alice is the sole member of the new room, so the notice is awaited at her own client; bob,
    // who is not in it, must get none.
    EXPECT_TRUE(resyncReaches(m_aliceClient));
    EXPECT_EQ(resyncCount(m_bobClient), 0);
    // A second answer to the one request would raise this count.
    EXPECT_EQ(
        countOfTypeUpToMarker(m_aliceClient, NetworkMessageType::CreatePublicRoomResponse), 1);
}

// Two kinds of refusal share the room count taken at the start: names that are blank after
// trimming, and a requester for whom the engine will not create the room.
TEST_F(RoomRequestHandlersTest, CreatePublicRoomRefusesABlankNameAndAnEngineRefusal)
{
    const qsizetype roomsBefore = roomCount();
    // A null string, plain blanks, and a mix of tab, newline and blank: trimming leaves nothing of
    // them, so the same error is expected three times.
    for (const QString& name : { QString(), QStringLiteral("   "), QStringLiteral("\t\n ") }) {
        SCOPED_TRACE(name.toStdString());
        const auto response = ask<CreatePublicRoomResponse>(m_aliceClient,
            CreatePublicRoomRequest(nextRequestId(), name),
            NetworkMessageType::CreatePublicRoomResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorText(), QStringLiteral("Room name is empty."));
        // An answer that created no room carries -1 as the id, so a client cannot take it for a
        // real room.
        EXPECT_EQ(response->createdRoomId(), -1);
    }
    // A requester the engine does not know: the engine refuses the membership and the room,
    // and the answer must not claim a room.
    const auto refused
        = runHandler(CreatePublicRoomRequest(nextRequestId(), QStringLiteral("Ghost")), 987654);
    const auto* response = as<CreatePublicRoomResponse>(refused);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->error().errorText(), QStringLiteral("Cannot create room in database."));
    EXPECT_EQ(response->createdRoomId(), -1);
    // Checked after the three blank names and the engine's refusal together: no room may stay
    // behind, not even one that has lost its membership.
    EXPECT_EQ(roomCount(), roomsBefore);
    EXPECT_EQ(eventCount(EngineEventType::RoomCreated), 0);
}

TEST_F(RoomRequestHandlersTest, CreatePrivateRoomOpensARoomOfTheTwo)
{
    const auto response = ask<CreatePrivateRoomResponse>(m_aliceClient,
        CreatePrivateRoomRequest(nextRequestId(), m_carol),
        NetworkMessageType::CreatePrivateRoomResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    // The room is looked up by its two users and its id then compared with the answer, so storage
    // and answer are checked against each other.
    const Room created = engine()->roomEngine()->findPrivateRoomByUserIds(m_alice, m_carol);
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(response->createdRoomId(), created.roomId());
    EXPECT_TRUE(created.roomType() == RoomType::Private);
    // The roles are the reverse of expectResyncOnlyForBob(): carol is in the new room and bob is
    // the outsider.
    EXPECT_TRUE(resyncReaches(m_carolClient));
    EXPECT_EQ(resyncCount(m_bobClient), 0);
}

TEST_F(RoomRequestHandlersTest, CreatePrivateRoomWithAnUnknownUserIsAnErrorNotAnEmptySuccess)
{
    const qsizetype roomsBefore = roomCount();
    const auto response = ask<CreatePrivateRoomResponse>(m_aliceClient,
        CreatePrivateRoomRequest(nextRequestId(), 987654),
        NetworkMessageType::CreatePrivateRoomResponse);
    ASSERT_TRUE(response);
    // The text lacks the "Permission denied: " prefix, so this request got past the permission
    // check and was refused while the room was being created.
    EXPECT_EQ(response->error().errorText(), QStringLiteral("Cannot create room in database."));
    EXPECT_EQ(response->createdRoomId(), -1);
    EXPECT_EQ(roomCount(), roomsBefore);
}

// Asks twice for the same private room. With alice's membership active the request is refused;
// once it is archived the same request succeeds, returns the existing room and clears her flags.
TEST_F(RoomRequestHandlersTest, CreatePrivateRoomReopensOnlyAnArchivedRoomAndResetsAllFlags)
{
    // The permission check refuses a client whose private room exists, so the handler's own
    // answer for that room is reached directly.
    const qint64 roomId = addPrivateRoom(m_alice, m_bob);
    // At this point alice has not archived the room, so the handler has nothing to reopen and
    // answers an error with the id -1.
    const auto active = runHandler(CreatePrivateRoomRequest(nextRequestId(), m_bob), m_alice);
    ASSERT_NE(as<CreatePrivateRoomResponse>(active), nullptr);
    EXPECT_EQ(as<CreatePrivateRoomResponse>(active)->error().errorText(),
        QStringLiteral("UserToRoomRelationState::Abandoned expected"));
    EXPECT_EQ(as<CreatePrivateRoomResponse>(active)->createdRoomId(), -1);

    // Archived is what lets the second request through; the other four settings are there to show
    // that reopening resets them too.
    UserToRoomRelationProperties archived;
    archived.setIsArchived(true);
    archived.setIsPinned(true);
    archived.setIsNotificationsMuted(true);
    archived.setIsModerator(true);
    archived.setPersonalRoomPermissions(somePermissions());
    setMembership(m_alice, roomId, archived);
    // Bob's membership gets a setting of its own, so that a reset reaching the other user would be
    // visible.
    UserToRoomRelationProperties bobs;
    bobs.setIsNotificationsMuted(true);
    setMembership(m_bob, roomId, bobs);
    // The two setMembership calls above are updates as well and must not be in the count at the
    // end.
    forgetEngineEvents();

    const auto reopened = runHandler(CreatePrivateRoomRequest(nextRequestId(), m_bob), m_alice);
    ASSERT_NE(as<CreatePrivateRoomResponse>(reopened), nullptr);
    EXPECT_FALSE(as<CreatePrivateRoomResponse>(reopened)->error().hasError());
    // The id is that of the room added at the start, so reopening did not create a second room for
    // the same pair.
    EXPECT_EQ(as<CreatePrivateRoomResponse>(reopened)->createdRoomId(), roomId);
    EXPECT_TRUE(membership(m_alice, roomId).properties() == UserToRoomRelationProperties());
    EXPECT_TRUE(membership(m_bob, roomId).properties() == bobs);
    // The one update is alice's; a second would mean that bob's membership was written as well.
    EXPECT_EQ(eventCount(EngineEventType::UserToRoomRelationUpdated), 1);
}

// Gives the source room distinct memberships, changed room flags and a picture, then checks what
// the clone takes over: memberships are copied, while flags and picture are not.
TEST_F(RoomRequestHandlersTest, ClonePublicRoomCopiesEachMembersFlagsButNotTheRoomsOwn)
{
    const qint64 dave = addUser(QStringLiteral("dave"));
    const qint64 sourceId = addPublicRoom({ m_alice, m_bob, dave }, { m_bob });
    // The three members get different settings, so a mix-up between them would show: bob has the
    // role, archived and personal permissions, dave has pinned and muted, and alice has muted
    // alone.
    UserToRoomRelationProperties bobs;
    bobs.setIsModerator(true);
    bobs.setIsArchived(true);
    bobs.setPersonalRoomPermissions(somePermissions());
    setMembership(m_bob, sourceId, bobs);
    UserToRoomRelationProperties daves;
    daves.setIsPinned(true);
    daves.setIsNotificationsMuted(true);
    setMembership(dave, sourceId, daves);
    UserToRoomRelationProperties alices;
    alices.setIsNotificationsMuted(true);
    setMembership(m_alice, sourceId, alices);
    RoomProperties sourceProperties;
    // Both values are the opposite of the defaults (auto-add off, self-remove on), so flags copied
    // from the source would make the clone differ from RoomProperties().
    sourceProperties.setAutoAddNewUsersToThisRoom(true);
    sourceProperties.setCanUserSelfRemoveFromThisRoom(false);
    const Room source = room(sourceId);
    // The update takes a whole room, so id, type, name and both times are passed on as they were
    // and the properties alone change.
    engine()->roomEngine()->updateRoom(Room(sourceId, RoomType::Public, source.roomName(),
        sourceProperties, source.createdUtcMillis(), source.lastModifiedUtcMillis()));
    engine()->roomPictureEngine()->createOrUpdateRoomPicture(
        sourceId, QByteArray("picture"), RoomPictureProperties());
    // The set-up writes cause notices that go out after a delay. Waiting three delays and then
    // clearing both clients keeps those notices from being taken for the clone's.
    spin(3 * DataSyncRequiredEventSender::ServiceDelayMillis);
    m_bobClient.client->clearMessages();
    m_carolClient.client->clearMessages();

    const auto response = ask<ClonePublicRoomResponse>(m_aliceClient,
        ClonePublicRoomRequest(nextRequestId(), sourceId, QStringLiteral(" Copy ")),
        NetworkMessageType::ClonePublicRoomResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    const qint64 cloneId = response->createdRoomId();
    const Room clone = room(cloneId);
    ASSERT_FALSE(clone.isNull());
    EXPECT_NE(cloneId, sourceId);
    // The blanks around the name are kept, unlike in CreatePublicRoom, which trims it.
    EXPECT_EQ(clone.roomName(), QStringLiteral(" Copy "));
    EXPECT_TRUE(clone.roomType() == RoomType::Public);
    EXPECT_TRUE(clone.properties() == RoomProperties());
    EXPECT_TRUE(engine()->roomPictureEngine()->findRoomPictureByRoomId(cloneId).isNull());
    // The requester, a plain member of the source, moderates the clone.
    UserToRoomRelationProperties alicesClone = alices;
    // Alice's muted flag is copied like the others' settings, and the role is added on top because
    // she asked for the clone.
    alicesClone.setIsModerator(true);
    // The comparison takes in the complete set: bob stays moderator and archived in the clone,
    // dave stays pinned and muted, and nobody else has joined.
    EXPECT_TRUE(engine()->userToRoomRelationEngine()->userToRoomRelationsByRoomId(cloneId)
        == UserToRoomRelationSet({ UserToRoomRelation(m_alice, cloneId, alicesClone),
            UserToRoomRelation(m_bob, cloneId, bobs), UserToRoomRelation(dave, cloneId, daves) }));
    expectResyncOnlyForBob();
}

// Shows two failures with different texts: the source exists but has no members to copy, or the
// source is not found at all.
TEST_F(RoomRequestHandlersTest, ClonePublicRoomRefusedByTheEngineAnswersAnError)
{
    // A room whose members have all gone: the engine refuses a room without members.
    const qint64 sourceId = addPublicRoom({ m_alice });
    // Removing the last membership leaves the room itself in place, so the handler finds the
    // source and fails later, when the engine is asked to create the clone.
    engine()->userToRoomRelationEngine()->deleteUserToRoomRelationByUserIdAndRoomId(
        m_alice, sourceId);
    const qsizetype roomsBefore = roomCount();
    const auto answer = runHandler(
        ClonePublicRoomRequest(nextRequestId(), sourceId, QStringLiteral("Copy")), m_alice);
    const auto* response = as<ClonePublicRoomResponse>(answer);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->error().errorText(), QStringLiteral("Cannot create room in database."));
    EXPECT_EQ(response->createdRoomId(), -1);
    EXPECT_EQ(roomCount(), roomsBefore);

    // Here the lookup of the source already fails, so the answer names the id instead of reporting
    // a failed creation.
    const auto missing = runHandler(
        ClonePublicRoomRequest(nextRequestId(), 424242, QStringLiteral("Copy")), m_alice);
    ASSERT_NE(as<ClonePublicRoomResponse>(missing), nullptr);
    EXPECT_EQ(as<ClonePublicRoomResponse>(missing)->error().errorText(),
        QStringLiteral("Room not found by roomId=424242."));
    EXPECT_EQ(as<ClonePublicRoomResponse>(missing)->createdRoomId(), -1);
}

TEST_F(RoomRequestHandlersTest, DeleteRoomRemovesItAndTellsItsMembers)
{
    const qint64 topId = addTextMessage(m_bob, m_roomId);
    // Has to exist before the request is sent, because the line is logged while the room is being
    // deleted.
    test_support::LogCapture log;
    const auto response = ask<DeleteRoomResponse>(m_aliceClient,
        DeleteRoomRequest(nextRequestId(), m_roomId), NetworkMessageType::DeleteRoomResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_TRUE(room(m_roomId).isNull());
    // Deleting the room takes its messages along, so the text message added above can no longer be
    // found.
    EXPECT_TRUE(engine()->textMessageEngine()->findTextMessageByTextMessageId(topId).isNull());
    // The exact count of 1 fails both when the line is missing and when the deletion is logged
    // twice. The line gives the requester by name and the room by id.
    EXPECT_EQ(log.count(QtDebugMsg,
                  QStringLiteral("Room Deleted, room ID: '%1', user 'alice'").arg(m_roomId)),
        1);
    expectResyncOnlyForBob();

    // Once gone, the room is refused before any handler runs, with the engine's text.
    const auto again = ask<DeleteRoomResponse>(m_aliceClient,
        DeleteRoomRequest(nextRequestId(), m_roomId), NetworkMessageType::DeleteRoomResponse);
    ASSERT_TRUE(again);
    // The prefix shows that the second request was stopped by the permission check and did not
    // come from the delete handler.
    EXPECT_EQ(again->error().errorText(),
        QStringLiteral("Permission denied: Room not found by roomId=%1.").arg(m_roomId));
}

TEST_F(RoomRequestHandlersTest, RenamePublicRoomStoresTheNameExactlyAsSent)
{
    // Both names would be altered or refused by CreatePublicRoom. A rename keeps the two blanks on
    // either side of the first and accepts the empty second one.
    for (const QString& name : { QStringLiteral("  padded  "), QString() }) {
        SCOPED_TRACE(name.toStdString());
        // Taken before the request to show that writing the room back with a new name does not
        // give it a new creation time.
        const qint64 createdBefore = room(m_roomId).createdUtcMillis();
        const auto response = ask<RenamePublicRoomResponse>(m_aliceClient,
            RenamePublicRoomRequest(nextRequestId(), m_roomId, name),
            NetworkMessageType::RenamePublicRoomResponse);
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->error().hasError());
        const Room renamed = room(m_roomId);
        EXPECT_EQ(renamed.roomName(), name);
        EXPECT_EQ(renamed.createdUtcMillis(), createdBefore);
        EXPECT_TRUE(renamed.roomType() == RoomType::Public);
        expectResyncOnlyForBob();
    }
}

// The limit is one day. A discussion started three days ago goes with its comment and attachments,
// and one started half a day ago stays. Both are well away from the limit, so the moment at which
// the server reads its clock does not matter.
TEST_F(RoomRequestHandlersTest, ClearChatHistoryByAgeRemovesOldDiscussionsAfterTheAnswer)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 oldTop = addTextMessage(m_bob, m_roomId, 0, now - 3 * kOneDayMillis);
    // A comment goes with its discussion however young it is.
    const qint64 oldComment = addTextMessage(m_alice, m_roomId, oldTop, now - 1000);
    // Attachments hang on the old message, its comment and the young message, so the test sees
    // whether they share the fate of the message they belong to.
    const qint64 oldTopAttachment = addAttachment(oldTop);
    const qint64 oldCommentAttachment = addAttachment(oldComment);
    const qint64 youngTop = addTextMessage(m_bob, m_roomId, 0, now - kOneDayMillis / 2);
    const qint64 youngComment = addTextMessage(m_alice, m_roomId, youngTop, now - 1000);
    const qint64 youngAttachment = addAttachment(youngTop);
    // Lets the notices of the set-up writes go out before the clients are cleared. Alice's list is
    // emptied too, because the positions of messages in it are compared at the end and an early
    // notice would spoil the order.
    spin(3 * DataSyncRequiredEventSender::ServiceDelayMillis);
    m_aliceClient.client->clearMessages();
    m_bobClient.client->clearMessages();
    m_carolClient.client->clearMessages();
    forgetEngineEvents();

    const auto response = ask<ClearChatHistoryResponse>(m_aliceClient,
        ClearChatHistoryRequest(nextRequestId(), m_roomId, kOneDayMillis),
        NetworkMessageType::ClearChatHistoryResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    TextMessageEngine* messages = engine()->textMessageEngine();
    // The answer does not mean that the messages are gone, so the deletion is waited for instead
    // of being checked at once.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return messages->findTextMessageByTextMessageId(oldTop).isNull(); }));
    EXPECT_TRUE(messages->findTextMessageByTextMessageId(oldComment).isNull());
    EXPECT_TRUE(
        engine()->attachmentEngine()->findAttachmentByAttachmentId(oldTopAttachment).isNull());
    EXPECT_TRUE(
        engine()->attachmentEngine()->findAttachmentByAttachmentId(oldCommentAttachment).isNull());
    EXPECT_FALSE(messages->findTextMessageByTextMessageId(youngTop).isNull());
    EXPECT_FALSE(messages->findTextMessageByTextMessageId(youngComment).isNull());
    EXPECT_FALSE(
        engine()->attachmentEngine()->findAttachmentByAttachmentId(youngAttachment).isNull());
    // One event covers the whole pass, although two messages and two attachments were removed.
    EXPECT_EQ(eventCount(EngineEventType::ChatHistoryCleared), 1);

    // The requester had the answer before the notice that the clearing caused.
    EXPECT_TRUE(resyncReaches(m_aliceClient));
    const auto& received = m_aliceClient.client->messages();
    // -1 stands for not found. The loop keeps the first position of either type, so later notices
    // do not change the result.
    qsizetype answerAt = -1;
    qsizetype noticeAt = -1;
    for (qsizetype i = 0; i < received.size(); ++i) {
        const NetworkMessageType type = received.at(i)->type();
        if (type == NetworkMessageType::ClearChatHistoryResponse && answerAt < 0)
            answerAt = i;
        if (type == NetworkMessageType::DataSyncRequiredEvent && noticeAt < 0)
            noticeAt = i;
    }
    // Needed beside the comparison: with the answer missing, answerAt would be -1 and still count
    // as smaller than the notice's position.
    EXPECT_GE(answerAt, 0);
    EXPECT_LT(answerAt, noticeAt);
    expectResyncOnlyForBob();
}

// Of the times 1000, 2000 and 3000, the range from 1500 to 2500 takes in the middle one, leaving a
// message on either side to show that both ends limit the clearing.
TEST_F(RoomRequestHandlersTest, ClearChatHistoryByRangeRemovesOnlyThatRange)
{
    const qint64 first = addTextMessage(m_bob, m_roomId, 0, 1000);
    const qint64 second = addTextMessage(m_bob, m_roomId, 0, 2000);
    const qint64 third = addTextMessage(m_bob, m_roomId, 0, 3000);
    const auto response = ask<ClearChatHistoryResponse>(m_aliceClient,
        ClearChatHistoryRequest(nextRequestId(), m_roomId, TimeRange(1500, 2500)),
        NetworkMessageType::ClearChatHistoryResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    TextMessageEngine* messages = engine()->textMessageEngine();
    // As with clearing by age, the removal may come after the answer; once the middle message is
    // gone, the other two are checked.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return messages->findTextMessageByTextMessageId(second).isNull(); }));
    EXPECT_FALSE(messages->findTextMessageByTextMessageId(first).isNull());
    EXPECT_FALSE(messages->findTextMessageByTextMessageId(third).isNull());
}

TEST_F(RoomRequestHandlersTest, ClearChatHistoryWithoutARangeIsAnErrorAndClearsNothing)
{
    const qint64 topId = addTextMessage(m_bob, m_roomId, 0, 1000);
    forgetEngineEvents();
    // Neither an age nor a range: only a caller inside the server can build such a request.
    const auto answer = runHandler(ClearChatHistoryRequest(nextRequestId(), m_roomId, -1), m_alice);
    const auto* response = as<ClearChatHistoryResponse>(answer);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->error().errorText(), QStringLiteral("No source of truth"));
    // Clearing can follow the answer with a delay, so the test allows time for it before asserting
    // that nothing was removed.
    spin(3 * DataSyncRequiredEventSender::ServiceDelayMillis);
    EXPECT_FALSE(engine()->textMessageEngine()->findTextMessageByTextMessageId(topId).isNull());
    EXPECT_EQ(eventCount(EngineEventType::ChatHistoryCleared), 0);
}

// For each of the three flags, the stored value is sent first and must cause no update; then the
// opposite value is sent and must cause exactly one.
TEST_F(RoomRequestHandlersTest, RoomFlagsAreStoredOnlyWhenTheyChange)
{
    struct Case
    {
        const char* name;
        // Returns a newly allocated request that the caller owns; the loop puts it into a
        // unique_ptr at once.
        std::function<Request*(int requestId, bool value)> request;
        NetworkMessageType responseType;
        std::function<bool(const RoomProperties&)> stored;
    };
    // The rows differ in request type, response type and the getter for the flag, so one loop can
    // run the same steps for all three.
    const QList<Case> cases = {
        { "auto-add",
            [this](int id, bool v) { return new SetAutoAddNewUsersToRoomRequest(id, m_roomId, v); },
            NetworkMessageType::SetAutoAddNewUsersToRoomResponse,
            [](const RoomProperties& p) { return p.autoAddNewUsersToThisRoom(); } },
        { "self-add",
            [this](int id, bool v) { return new SetCanUsersSelfAddToRoomRequest(id, m_roomId, v); },
            NetworkMessageType::SetCanUsersSelfAddToRoomResponse,
            [](const RoomProperties& p) { return p.canUserSelfAddToThisRoom(); } },
        { "self-remove",
            [this](int id, bool v) {
                return new SetCanUsersSelfRemoveFromRoomRequest(id, m_roomId, v);
            },
            NetworkMessageType::SetCanUsersSelfRemoveFromRoomResponse,
            [](const RoomProperties& p) { return p.canUserSelfRemoveFromThisRoom(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoomProperties before = room(m_roomId).properties();
        // Derived from the stored value, so the rows need not know the defaults. Self-remove
        // starts on, for example, which makes flipped false: the first request sends true and the
        // second false.
        const bool flipped = !c.stored(before);

        forgetEngineEvents();
        std::unique_ptr<Request> unchanged(c.request(nextRequestId(), !flipped));
        // The base type is used because the actual response type changes with the row;
        // responseType says which message to expect.
        const auto same = ask<Response>(m_aliceClient, *unchanged, c.responseType);
        ASSERT_TRUE(same);
        EXPECT_FALSE(same->error().hasError());
        EXPECT_TRUE(room(m_roomId).properties() == before);
        // Sending the stored value succeeds for the client but does not write the room.
        EXPECT_EQ(eventCount(EngineEventType::RoomUpdated), 0);

        std::unique_ptr<Request> change(c.request(nextRequestId(), flipped));
        const auto changed = ask<Response>(m_aliceClient, *change, c.responseType);
        ASSERT_TRUE(changed);
        EXPECT_FALSE(changed->error().hasError());
        const RoomProperties after = room(m_roomId).properties();
        EXPECT_EQ(c.stored(after), flipped);
        // Only the one flag moved.
        RoomProperties expected = after;
        expected.setAutoAddNewUsersToThisRoom(before.autoAddNewUsersToThisRoom());
        expected.setCanUserSelfAddToThisRoom(before.canUserSelfAddToThisRoom());
        expected.setCanUserSelfRemoveFromThisRoom(before.canUserSelfRemoveFromThisRoom());
        EXPECT_TRUE(expected == before);
        // The count has been running since before the unchanged request, so it shows one write for
        // the two requests together.
        EXPECT_EQ(eventCount(EngineEventType::RoomUpdated), 1);
        expectResyncOnlyForBob();
    }
}

TEST_F(RoomRequestHandlersTest, RoomFlagOfAnUnknownRoomIsLoggedAndAnswered)
{
    // Created before the handler runs, so that the critical line it writes is captured.
    test_support::LogCapture log;
    const auto answer
        = runHandler(SetCanUsersSelfAddToRoomRequest(nextRequestId(), 424242, true), m_alice);
    const auto* response = as<SetCanUsersSelfAddToRoomResponse>(answer);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->error().errorText(), QStringLiteral("Room not found by roomId=424242."));
    // The same text goes to the client and to the log, where it must appear once at critical
    // level.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Room not found by roomId=424242.")), 1);
}

TEST_F(RoomRequestHandlersTest, SpecificRoomPermissionsAreReplacedWholeAndAlwaysStored)
{
    // The list holds the same set twice: the first round changes the room, and the second sends
    // what is already stored.
    for (const RoomPermissions& permissions : { somePermissions(), somePermissions() }) {
        // Runs in each round, so the expected count of 1 applies to that round alone.
        forgetEngineEvents();
        const auto response = ask<SetSpecificRoomPermissionsResponse>(m_aliceClient,
            SetSpecificRoomPermissionsRequest(nextRequestId(), m_roomId, permissions),
            NetworkMessageType::SetSpecificRoomPermissionsResponse);
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->error().hasError());
        const Room stored = room(m_roomId);
        EXPECT_TRUE(stored.properties().specificRoomPermissions() == permissions);
        // Self-remove is on by default and must stay on, which shows that replacing the
        // permissions leaves this room flag as it was.
        EXPECT_TRUE(stored.properties().canUserSelfRemoveFromThisRoom());
        // The second round repeats the first and is stored all the same.
        EXPECT_EQ(eventCount(EngineEventType::RoomUpdated), 1);
        // The members are told again in the second round too, unlike with the room flags, where an
        // unchanged value causes no update.
        expectResyncOnlyForBob();
    }
}

// Sets a picture, removes it with empty data, and then addresses an unknown room. Storage and the
// event at the other member are checked after both changes.
TEST_F(RoomRequestHandlersTest, RoomPictureIsSetAndEmptyDataRemovesIt)
{
    RoomPictureEngine* pictures = engine()->roomPictureEngine();
    // The length 18 is the byte 0x89 plus the 17 characters after it. The hex escape ends before
    // the P, which is not a hex digit.
    const QByteArray image("\x89PNG picture bytes", 18);
    const auto set = ask<SetRoomPictureResponse>(m_aliceClient,
        SetRoomPictureRequest(nextRequestId(), m_roomId, image, RoomPictureProperties()),
        NetworkMessageType::SetRoomPictureResponse);
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->error().hasError());
    EXPECT_EQ(pictures->findRoomPictureByRoomId(m_roomId).imageData(), image);
    // The event brings the picture itself, so bob can show it without asking for it.
    const auto bobsEvent
        = next<RoomPictureChangedEvent>(m_bobClient, NetworkMessageType::RoomPictureChangedEvent);
    ASSERT_TRUE(bobsEvent);
    EXPECT_EQ(bobsEvent->roomPicture().roomId(), m_roomId);
    EXPECT_EQ(bobsEvent->roomPicture().imageData(), image);

    const auto removed = ask<SetRoomPictureResponse>(m_aliceClient,
        SetRoomPictureRequest(nextRequestId(), m_roomId, QByteArray(), RoomPictureProperties()),
        NetworkMessageType::SetRoomPictureResponse);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->error().hasError());
    EXPECT_TRUE(pictures->findRoomPictureByRoomId(m_roomId).isNull());
    // The removal arrives as the same type of event as the setting; the empty image data is what
    // tells the two apart.
    const auto bobsRemoval
        = next<RoomPictureChangedEvent>(m_bobClient, NetworkMessageType::RoomPictureChangedEvent);
    ASSERT_TRUE(bobsRemoval);
    EXPECT_TRUE(bobsRemoval->roomPicture().imageData().isEmpty());
    // One check at the end covers both changes: carol is not in the room and must have heard of
    // neither.
    EXPECT_EQ(countOfTypeUpToMarker(m_carolClient, NetworkMessageType::RoomPictureChangedEvent), 0);

    // The image is not empty here, so this is the setting path. It answers with an error that
    // names the room id.
    const auto missing = runHandler(
        SetRoomPictureRequest(nextRequestId(), 424242, image, RoomPictureProperties()), m_alice);
    ASSERT_NE(as<SetRoomPictureResponse>(missing), nullptr);
    EXPECT_EQ(as<SetRoomPictureResponse>(missing)->error().errorText(),
        QStringLiteral("Room not found by roomId=424242."));
}

} // namespace
} // namespace rooms_test
