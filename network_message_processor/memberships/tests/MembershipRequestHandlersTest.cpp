// Public-room memberships, personal room permissions, the basic permissions, the web client
// options and the users-to-rooms chart through the real processor of a real server on loopback.

#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "client_server_protocol/src/permissions/SetPersonalRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsResponse.h"
#include "client_server_protocol/src/permissions/basic_global/SetBasicGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsResponse.h"
#include "client_server_protocol/src/permissions/private_room/SetBasicPrivateRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsResponse.h"
#include "client_server_protocol/src/permissions/public_room/SetBasicPublicRoomPermissionsRequest.h"
#include "client_server_protocol/src/server_property/web_client_options/SetWebClientOptionsRequest.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsRequest.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsResponse.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsRequest.h"
#include "client_server_protocol/src/user_to_room_relation/AddUserToPublicRoomsResponse.h"
#include "client_server_protocol/src/user_to_room_relation/RemoveUserFromPublicRoomRequest.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartRequest.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartResponse.h"
#include "engine/src/EngineError.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/WebClientOptions.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "network_message_processor/users/tests/RunWithoutPermissionCheck.h"
#include "permissions/src/UsersToRoomsChartBuilder.h"
#include "storage/src/SQLiteDatabase.h"
#include "test_support/src/EscapedExceptions.h"
#include "test_support/src/LogCapture.h"

using namespace client_server_protocol;

namespace memberships_test {

namespace {

/// Denied and Granted in turn, so that a field taken from the wrong place shows. (Stored basic
/// levels read back resolved, Inherited as Granted, so these hold no Inherited.)
RoomPermissions mixedRoomPermissions(int shift)
{
    // Neighbouring fields differ, and the shift moves the pattern by one: field 3 gets fromInt(1)
    // with shift 0 and fromInt(0) with shift 1. Shifts 0 and 1 thus differ in all 25 fields, while
    // shift 2 gives the same value as shift 0.
    const auto s = [shift](int i) { return PermissionState::fromInt((i + shift) % 2); };
    return RoomPermissions(s(0), s(1), s(2), s(3), s(4), s(5), s(6), s(7), s(8), s(9), s(10), s(11),
        s(12), s(13), s(14), s(15), s(16), s(17), s(18), s(19), s(20), s(21), s(22), s(23), s(24));
}

// Gives each test an administrator and a plain user, Bob. Requests go by two routes: sent through
// a logged-in client, they pass the whole processor; through runWithoutPermissionCheck they reach
// the handler in states that the permission rules would turn away first. Results are then checked
// both in the answer and in the engine, so a handler that answers well but stores wrongly is
// caught.
class MembershipsRequestHandlersTest : public network_message_processor_test::ProcessorServerFixture
{
protected:
    // Runs before each test, so the ids are new each time and no test sees the rooms or
    // memberships of another.
    void SetUp() override
    {
        // The base set-up has to come first, since addUser works on what it prepares.
        ProcessorServerFixture::SetUp();
        // The second argument makes the user an administrator; Bob below is added without it.
        m_adminId = addUser(QStringLiteral("admin"), true);
        m_bobId = addUser(QStringLiteral("bob"));
    }

    // Asks the engine directly, not through a request, so the check does not depend on the
    // handlers under test. A missing membership comes back as a null relation, which the tests
    // look for with isNull().
    UserToRoomRelation membership(qint64 userId, qint64 roomId) const
    {
        return engine()->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(
            userId, roomId);
    }

    /// A fresh client whose earlier traffic (from its own login) is taken off.
    Client connectQuiet(qint64 userId)
    {
        Client client = connectLoggedIn(userId);
        // The count is dropped: the call is made to get past everything the login caused, up to a
        // marker. Clearing without it could run too early, and a late DataSyncRequiredEvent would
        // then pass for the effect of the request under test.
        countOfTypeUpToMarker(client, NetworkMessageType::DataSyncRequiredEvent);
        client.client->clearMessages();
        return client;
    }

    // Both ids are 0 only until SetUp() has added the users.
    qint64 m_adminId = 0;
    qint64 m_bobId = 0;
};

TEST_F(MembershipsRequestHandlersTest, AddToOneRoomMakesAPlainMembershipAndRepeatsQuietly)
{
    // Bob is left out of the room, so the request below has a membership to create.
    const qint64 roomId = addPublicRoom({ m_adminId }, { m_adminId });
    // Connected after the room was made, so that the sync event expected further down can come
    // only from Bob's joining.
    const Client admin = connectQuiet(m_adminId);
    admin.client->send(AddUserToPublicRoomRequest(1, m_bobId, roomId));
    const auto response
        = next<AddUserToPublicRoomResponse>(admin, NetworkMessageType::AddUserToPublicRoomResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 1);
    EXPECT_FALSE(response->error().hasError());
    const UserToRoomRelation added = membership(m_bobId, roomId);
    // Stops the test here if nothing was stored, as the properties of a null relation would say
    // nothing about the handler.
    ASSERT_FALSE(added.isNull());
    // Default properties mean no flag and no personal permission was set along with the
    // membership.
    EXPECT_EQ(added.properties(), UserToRoomRelationProperties());
    // The room's members hear of the newcomer.
    EXPECT_TRUE(next<DataSyncRequiredEvent>(admin, NetworkMessageType::DataSyncRequiredEvent));

    // The rules refuse an existing membership first; should one appear between the check and
    // the handler, the engine keeps the stored one and the answer is still a success.
    UserToRoomRelationProperties moderator;
    // The stored membership is made to differ from the plain one a new request would create;
    // otherwise an overwrite by the second request could not be seen.
    moderator.setIsModerator(true);
    engine()->userToRoomRelationEngine()->updateUserToRoomRelation(
        UserToRoomRelation(m_bobId, roomId, moderator));
    // The capture must exist before the handler runs, or the engine's critical message would be
    // missed.
    test_support::LogCapture log;
    const auto again = users_test::runWithoutPermissionCheck<AddUserToPublicRoomResponse>(
        AddUserToPublicRoomRequest(2, m_bobId, roomId), m_adminId, server());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->error().hasError());
    // The success in the answer hides the duplicate from the client, so the log is the one place
    // where it shows, and it must show exactly once.
    EXPECT_EQ(log.criticalCount(QStringLiteral("UserToRoomRelation already exists")), 1);
    // The moderator flag has survived, so the repeat did not replace the stored membership with a
    // plain one.
    EXPECT_EQ(membership(m_bobId, roomId).properties(), moderator);
    // Still two members: the repeat added no second entry for Bob.
    EXPECT_EQ(engine()->userToRoomRelationEngine()->userIdsByRoomId(roomId),
        (FlatSet<qint64> { m_adminId, m_bobId }));
}

TEST_F(MembershipsRequestHandlersTest, AddToSeveralRoomsAnswersEveryRoomAscending)
{
    // The ascending order expected below relies on each new room getting a higher id than the one
    // before.
    const qint64 first = addPublicRoom({ m_adminId }, { m_adminId });
    const qint64 second = addPublicRoom({ m_adminId }, { m_adminId });
    const qint64 third = addPublicRoom({ m_adminId }, { m_adminId });
    const Client admin = connectQuiet(m_adminId);
    // The rooms are named out of order (third, first, second), while the answer has to list them
    // as first, second, third.
    admin.client->send(AddUserToPublicRoomsRequest(
        3, m_bobId, FlatSet<qint64>(QList<qint64> { third, first, second })));
    const auto response = next<AddUserToPublicRoomsResponse>(
        admin, NetworkMessageType::AddUserToPublicRoomsResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_EQ(response->userAddedToRoomIds(), (QList<qint64> { first, second, third }));
    // The answer alone could just echo the request; the engine shows that all three memberships
    // were really stored.
    EXPECT_EQ(engine()->userToRoomRelationEngine()->roomIdsByUserId(m_bobId),
        (FlatSet<qint64> { first, second, third }));
    for (const qint64 roomId : { first, second, third })
        EXPECT_EQ(membership(m_bobId, roomId).properties(), UserToRoomRelationProperties());

    // A room the user is in already (the rules refuse that first) is still answered.
    const qint64 fourth = addPublicRoom({ m_adminId }, { m_adminId });
    // One room already held and one new are mixed in a request, which shows that the duplicate
    // does not keep the handler from going on to the fourth room.
    const auto again = users_test::runWithoutPermissionCheck<AddUserToPublicRoomsResponse>(
        AddUserToPublicRoomsRequest(4, m_bobId, FlatSet<qint64> { first, fourth }), m_adminId,
        server());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->error().hasError());
    // Both ids are listed, so the answer does not tell which of the memberships is new.
    EXPECT_EQ(again->userAddedToRoomIds(), (QList<qint64> { first, fourth }));
    // Three rooms from before plus the fourth make four; the repeated first room counts once.
    EXPECT_EQ(engine()->userToRoomRelationEngine()->roomIdsByUserId(m_bobId),
        (FlatSet<qint64> { first, second, third, fourth }));
}

TEST_F(MembershipsRequestHandlersTest, RemoveEndsTheMembershipAndRefusesOneAlreadyGone)
{
    // Both users are members at the start, so the checks can tell the end of one membership from
    // the emptying of the room.
    const qint64 roomId = addPublicRoom({ m_adminId, m_bobId }, { m_adminId });
    const Client admin = connectQuiet(m_adminId);
    admin.client->send(RemoveUserFromPublicRoomRequest(4, m_bobId, roomId));
    const auto response = next<RemoveUserFromPublicRoomResponse>(
        admin, NetworkMessageType::RemoveUserFromPublicRoomResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    EXPECT_TRUE(membership(m_bobId, roomId).isNull());
    // The administrator's own membership stays, though he sent the request: it acts on the user
    // named in it, not on the sender.
    EXPECT_FALSE(membership(m_adminId, roomId).isNull());

    // The rules refuse a missing membership first; the handler's own text is for one that went
    // between the check and the handler.
    const auto again = users_test::runWithoutPermissionCheck<RemoveUserFromPublicRoomResponse>(
        RemoveUserFromPublicRoomRequest(5, m_bobId, roomId), m_adminId, server());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->requestId(), 5);
    // Unlike a repeated adding, which is answered as a success, a repeated removal is answered
    // with an error.
    EXPECT_EQ(again->error().errorText(), QStringLiteral("User already removed from room"));
    // The refused removal has not fallen back on another member of the room.
    EXPECT_FALSE(membership(m_adminId, roomId).isNull());
}

TEST_F(MembershipsRequestHandlersTest, PersonalRoomPermissionsKeepTheMembershipsFlags)
{
    const qint64 roomId = addPublicRoom({ m_adminId }, { m_adminId });
    UserToRoomRelationProperties flags;
    // Four flags are turned on along with the permissions, so that a handler which builds new
    // properties instead of changing the stored ones would lose them visibly.
    flags.setIsModerator(true);
    flags.setIsArchived(true);
    flags.setIsPinned(true);
    flags.setIsNotificationsMuted(true);
    flags.setPersonalRoomPermissions(mixedRoomPermissions(0));
    // Stored straight through the engine, because the membership with its flags must be there
    // before the request arrives.
    engine()->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(m_bobId, roomId, flags));
    const Client admin = connectQuiet(m_adminId);

    // Shift 1 is the opposite of the stored shift 0 in every field, so any permission left at its
    // old value fails the comparison.
    admin.client->send(
        SetPersonalRoomPermissionsRequest(6, m_bobId, roomId, mixedRoomPermissions(1)));
    const auto response = next<SetPersonalRoomPermissionsResponse>(
        admin, NetworkMessageType::SetPersonalRoomPermissionsResponse);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->error().hasError());
    // The expected value is the old one with just the permissions exchanged; comparing whole
    // properties covers the four flags at once.
    UserToRoomRelationProperties expected = flags;
    expected.setPersonalRoomPermissions(mixedRoomPermissions(1));
    EXPECT_EQ(membership(m_bobId, roomId).properties(), expected);

    // Bob is never added to this room, so the handler finds no membership to change.
    const qint64 otherRoom = addPublicRoom({ m_adminId }, { m_adminId });
    const auto missing = users_test::runWithoutPermissionCheck<SetPersonalRoomPermissionsResponse>(
        SetPersonalRoomPermissionsRequest(7, m_bobId, otherRoom, mixedRoomPermissions(2)),
        m_adminId, server());
    ASSERT_TRUE(missing);
    // The text is built from the same user and room ids, so it also shows that the handler reports
    // the right pair.
    EXPECT_EQ(missing->error().errorText(),
        EngineError::msgUserToRoomRelationNotFound(m_bobId, otherRoom));
    // Setting permissions must not create the membership it did not find.
    EXPECT_TRUE(membership(m_bobId, otherRoom).isNull());
}

TEST_F(MembershipsRequestHandlersTest, BasicGlobalPermissionsReachEverySessionAndReadBack)
{
    // Both clients are connected before the change, since the event is expected in sessions open
    // at that time.
    const Client admin = connectQuiet(m_adminId);
    const Client bob = connectQuiet(m_bobId);
    // Bob asks, not the administrator: reading the basic permissions is open to a plain user.
    bob.client->send(BasicGlobalPermissionsRequest(8));
    const auto initial = next<BasicGlobalPermissionsResponse>(
        bob, NetworkMessageType::BasicGlobalPermissionsResponse);
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->requestId(), 8);
    // On a new server everything is granted, so the mixed value set next is sure to be a change.
    EXPECT_EQ(initial->basicGlobalPermissions(), GlobalPermissions::allGranted());

    // The seven states are not the same read backwards, so fields stored in reverse order would
    // show as well.
    const GlobalPermissions value(PermissionState::Denied, PermissionState::Granted,
        PermissionState::Granted, PermissionState::Denied, PermissionState::Granted,
        PermissionState::Denied, PermissionState::Denied);
    // Only an administrator's session sets the value in this test; Bob's is there to hear of it.
    admin.client->send(SetBasicGlobalPermissionsRequest(9, value));
    const auto set = next<SetBasicGlobalPermissionsResponse>(
        admin, NetworkMessageType::SetBasicGlobalPermissionsResponse);
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->error().hasError());
    // The sender is in the list too: he gets the event besides his response. The list holds
    // pointers, as an initializer list would otherwise copy each client.
    for (const Client* client : { &admin, &bob }) {
        const auto event = next<BasicGlobalPermissionsChangedEvent>(
            *client, NetworkMessageType::BasicGlobalPermissionsChangedEvent);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->basicGlobalPermissions(), value);
    }
    // Asked anew by the other user, to show that the value is kept by the server and not merely
    // passed on in the event.
    bob.client->send(BasicGlobalPermissionsRequest(10));
    const auto after = next<BasicGlobalPermissionsResponse>(
        bob, NetworkMessageType::BasicGlobalPermissionsResponse);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->basicGlobalPermissions(), value);
}

TEST_F(MembershipsRequestHandlersTest, BasicRoomPermissionsOfBothKindsReachEverySessionAndReadBack)
{
    const Client admin = connectQuiet(m_adminId);
    const Client bob = connectQuiet(m_bobId);
    // Both requests go out before either answer is read; the answers are told apart by message
    // type.
    bob.client->send(BasicPublicRoomPermissionsRequest(11));
    bob.client->send(BasicPrivateRoomPermissionsRequest(12));
    const auto publicBefore = next<BasicPublicRoomPermissionsResponse>(
        bob, NetworkMessageType::BasicPublicRoomPermissionsResponse);
    const auto privateBefore = next<BasicPrivateRoomPermissionsResponse>(
        bob, NetworkMessageType::BasicPrivateRoomPermissionsResponse);
    ASSERT_TRUE(publicBefore);
    ASSERT_TRUE(privateBefore);
    EXPECT_EQ(publicBefore->basicPublicRoomPermissions(), RoomPermissions::allGranted());
    EXPECT_EQ(privateBefore->basicPrivateRoomPermissions(), RoomPermissions::allGranted());

    // Different values for the two kinds, so that one stored as the other shows.
    admin.client->send(SetBasicPublicRoomPermissionsRequest(13, mixedRoomPermissions(0)));
    // Sent without waiting for the first answer, so the two changes follow each other closely and
    // must not disturb one another.
    admin.client->send(SetBasicPrivateRoomPermissionsRequest(14, mixedRoomPermissions(1)));
    const auto setPublic = next<SetBasicPublicRoomPermissionsResponse>(
        admin, NetworkMessageType::SetBasicPublicRoomPermissionsResponse);
    const auto setPrivate = next<SetBasicPrivateRoomPermissionsResponse>(
        admin, NetworkMessageType::SetBasicPrivateRoomPermissionsResponse);
    ASSERT_TRUE(setPublic);
    ASSERT_TRUE(setPrivate);
    EXPECT_FALSE(setPublic->error().hasError());
    EXPECT_FALSE(setPrivate->error().hasError());
    // Each session must get both events, one for each kind of room, the sender included.
    for (const Client* client : { &admin, &bob }) {
        const auto publicEvent = next<BasicPublicRoomPermissionsChangedEvent>(
            *client, NetworkMessageType::BasicPublicRoomPermissionsChangedEvent);
        const auto privateEvent = next<BasicPrivateRoomPermissionsChangedEvent>(
            *client, NetworkMessageType::BasicPrivateRoomPermissionsChangedEvent);
        ASSERT_TRUE(publicEvent);
        ASSERT_TRUE(privateEvent);
        // Shifts 0 and 1 differ in every field, so a public value delivered in the private event,
        // or the reverse, fails here.
        EXPECT_EQ(publicEvent->basicPublicRoomPermissions(), mixedRoomPermissions(0));
        EXPECT_EQ(privateEvent->basicPrivateRoomPermissions(), mixedRoomPermissions(1));
    }
    // Read back after both changes: a second change that overwrote the first would leave the
    // public value wrong.
    bob.client->send(BasicPublicRoomPermissionsRequest(15));
    bob.client->send(BasicPrivateRoomPermissionsRequest(16));
    const auto publicAfter = next<BasicPublicRoomPermissionsResponse>(
        bob, NetworkMessageType::BasicPublicRoomPermissionsResponse);
    const auto privateAfter = next<BasicPrivateRoomPermissionsResponse>(
        bob, NetworkMessageType::BasicPrivateRoomPermissionsResponse);
    ASSERT_TRUE(publicAfter);
    ASSERT_TRUE(privateAfter);
    EXPECT_EQ(publicAfter->basicPublicRoomPermissions(), mixedRoomPermissions(0));
    EXPECT_EQ(privateAfter->basicPrivateRoomPermissions(), mixedRoomPermissions(1));
}

TEST_F(MembershipsRequestHandlersTest, WebClientOptionsChangeIsToldToAdministratorsOnly)
{
    // A second administrator is needed to show that the event goes to administrators as such and
    // not just to the one who made the change.
    const qint64 secondAdmin = addUser(QStringLiteral("root"), true);
    const Client admin = connectQuiet(m_adminId);
    const Client other = connectQuiet(secondAdmin);
    const Client bob = connectQuiet(m_bobId);
    admin.client->send(WebClientOptionsRequest(17));
    const auto initial
        = next<WebClientOptionsResponse>(admin, NetworkMessageType::WebClientOptionsResponse);
    ASSERT_TRUE(initial);
    EXPECT_FALSE(initial->error().hasError());
    EXPECT_EQ(initial->webClientOptions(), WebClientOptions(true, true));

    // One option off and one on, so that the two exchanged on the way would be noticed.
    const WebClientOptions value(false, true);
    admin.client->send(SetWebClientOptionsRequest(18, value));
    const auto set
        = next<SetWebClientOptionsResponse>(admin, NetworkMessageType::SetWebClientOptionsResponse);
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->error().hasError());
    for (const Client* client : { &admin, &other }) {
        const auto event = next<WebClientOptionsChangedEvent>(
            *client, NetworkMessageType::WebClientOptionsChangedEvent);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->webClientOptions(), value);
    }
    // Waiting for an event that should not come proves little; counting up to a marker gives a
    // definite point by which it would have arrived.
    EXPECT_EQ(countOfTypeUpToMarker(bob, NetworkMessageType::WebClientOptionsChangedEvent), 0);
    // The second administrator reads the value back, though the first one set it.
    other.client->send(WebClientOptionsRequest(19));
    const auto after
        = next<WebClientOptionsResponse>(other, NetworkMessageType::WebClientOptionsResponse);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->webClientOptions(), value);
}

TEST_F(MembershipsRequestHandlersTest, ChartIsSentWholeUnlessTheClientsCopyIsCurrent)
{
    // Bob gets a public and a private room, so that the chart is built from both kinds.
    addPublicRoom({ m_adminId, m_bobId }, { m_adminId });
    addPrivateRoom(m_adminId, m_bobId);
    const Client bob = connectQuiet(m_bobId);
    // Sends one request and returns its answer, null if none came. A fatal ASSERT cannot stand in
    // a lambda that returns a value, so it uses EXPECT and guards the access; the callers then
    // assert on the result.
    const auto ask = [&bob](int requestId, const QByteArray& checksum) {
        bob.client->send(UsersToRoomsChartRequest(requestId, checksum));
        const auto response
            = next<UsersToRoomsChartResponse>(bob, NetworkMessageType::UsersToRoomsChartResponse);
        EXPECT_TRUE(response);
        if (response) {
            EXPECT_EQ(response->requestId(), requestId);
        }
        return response;
    };
    // The reference comes from the builder itself, run for the same user on the same engine, so it
    // must equal what the server sends as long as nothing changes.
    const QByteArray serverChecksum
        = UsersToRoomsChartBuilder(m_bobId, engine()).buildMasterChart().checksum();
    // The first question below sends an empty checksum and expects the whole chart; an empty
    // reference would make that copy look current.
    ASSERT_FALSE(serverChecksum.isEmpty());

    const auto full = ask(20, QByteArray());
    ASSERT_TRUE(full);
    ASSERT_FALSE(full->chart().isNull());
    EXPECT_EQ(full->chart().checksum(), serverChecksum);
    // Sends back the checksum of the chart just received, as a client that kept it would; nothing
    // has changed since, so the answer holds a null chart.
    const auto current = ask(21, full->chart().checksum());
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->chart().isNull());
    // A checksum that is only a prefix of the right one is not the right one.
    const auto prefix = ask(22, serverChecksum.left(serverChecksum.size() - 1));
    ASSERT_TRUE(prefix);
    EXPECT_FALSE(prefix->chart().isNull());

    // After a change the old copy is out of date.
    addPublicRoom({ m_bobId });
    // The same checksum that counted as current a moment ago now has to bring the whole chart,
    // since Bob is in one more room.
    const auto changed = ask(23, serverChecksum);
    ASSERT_TRUE(changed);
    ASSERT_FALSE(changed->chart().isNull());
    EXPECT_NE(changed->chart().checksum(), serverChecksum);
    // The reference is built again, because the earlier one does not know the new room.
    EXPECT_EQ(changed->chart().checksum(),
        UsersToRoomsChartBuilder(m_bobId, engine()).buildMasterChart().checksum());
}

TEST_F(MembershipsRequestHandlersTest, AChartWhoseAuthorsCannotBeReadClosesItsConnectionOnly)
{
    // The room is new and no chart has been asked for yet. Authors already held by the storage
    // cache would need no read, and the request would not fail.
    addPublicRoom({ m_adminId, m_bobId }, { m_adminId });
    // Bob logs in while the table is still in place, so the chart request is what meets the
    // failure.
    const Client bob = connectQuiet(m_bobId);
    // Another connection to the file takes the messages away, so that the server's read of the
    // room's authors fails as it would on a damaged file.
    SQLiteDatabase other(storage()->databaseFilePathName());
    other.exec(QStringLiteral("ALTER TABLE TEXT_MESSAGE RENAME TO TEXT_MESSAGE_AWAY"));
    // Has to be alive before the request is sent, so that it records the exception the failed read
    // lets out.
    const test_support::EscapedExceptions escaped;

    bob.client->send(UsersToRoomsChartRequest(30, QByteArray()));
    // The client learns of the failure by losing its connection; the next check makes sure no
    // chart was sent before that.
    EXPECT_TRUE(bob.client->waitForDisconnected(20'000));
    EXPECT_EQ(bob.client->countOfType(NetworkMessageType::UsersToRoomsChartResponse), 0);
    // Shows that the connection closed because of an exception, and not for some other reason.
    EXPECT_FALSE(escaped.texts().isEmpty());

    // The table must have its old name back before the second attempt, which reads the same
    // authors.
    other.exec(QStringLiteral("ALTER TABLE TEXT_MESSAGE_AWAY RENAME TO TEXT_MESSAGE"));
    // The first connection is gone, so a new one is needed; that it can log in shows the server is
    // still at work.
    const Client again = connectQuiet(m_bobId);
    again.client->send(UsersToRoomsChartRequest(31, QByteArray()));
    const auto chart
        = next<UsersToRoomsChartResponse>(again, NetworkMessageType::UsersToRoomsChartResponse);
    ASSERT_TRUE(chart);
    // The chart is complete, so the failed read left nothing behind that would pass for the room's
    // authors.
    EXPECT_EQ(chart->chart().checksum(),
        UsersToRoomsChartBuilder(m_bobId, engine()).buildMasterChart().checksum());
}

} // namespace

} // namespace memberships_test
