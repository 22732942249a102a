/*
 * Checks how many data sync events each connection gets when several requests come close together.
 * Two tests call a sender directly, the third changes memberships in the engine and lets the
 * server's own fan-out do the sending. In each case the event loop then runs for a while and the
 * events are counted per client. Requests of one burst are expected to merge into one event per
 * session, sent on the session's later connection and not to one without a handshake.
 */
#include "server/src/DataSyncRequiredEventSender.h"

#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tests/SessionsServerFixture.h"

namespace sessions_test {
namespace {

using client_server_protocol::NetworkMessageType;

// Alice has a desktop session reached by two connections (the later one is the session's) and
// a phone session; Bob has one connection and a second one that never finished its handshake;
// Carol shares no room with them.
class DataSyncRequiredEventSenderTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        if (HasFatalFailure())
            return;
        alice = addUser(QStringLiteral("alice"));
        bob = addUser(QStringLiteral("bob"));
        carol = addUser(QStringLiteral("carol"));
        room = addPublicRoom({ alice, bob });
        // The server's own fan-out announces these changes too; let that pass first.
        spin(400);
        // Sessions and clients are made only after the wait, so the events caused by adding the
        // users and the room cannot be counted for them.
        UserSession* aliceDesktopSession = createSession(alice);
        aliceDesktopOlder = connectClientFor(aliceDesktopSession);
        aliceDesktop = connectClientFor(aliceDesktopSession);
        alicePhone = connectClientFor(createSession(alice, ClientType::iOS, QStringLiteral("t")));
        bobDesktop = connectClientFor(createSession(bob));
        bobUnversioned = connectClient();
        // The session is a known one of Bob's, so a count of 0 on this connection comes from the
        // handshake that it lacks.
        bobUnversioned.connection->setUserSessionId(createSession(bob)->userSessionId());
        carolDesktop = connectClientFor(createSession(carol));
    }

    int dataSyncCount(const Client& client)
    {
        return countOfTypeUpToMarker(client, NetworkMessageType::DataSyncRequiredEvent);
    }

    qint64 alice = 0, bob = 0, carol = 0, room = 0;
    Client aliceDesktopOlder, aliceDesktop, alicePhone, bobDesktop, bobUnversioned, carolDesktop;
};

TEST_F(DataSyncRequiredEventSenderTest, RequestsInOneBurstGiveOneEventPerSessionConnection)
{
    DataSyncRequiredEventSender sender(server(), nullptr);
    const qint64 userWithoutSessions = 987654;
    // The four calls run without a return to the event loop in between. Alice is named in three of
    // them and Bob in one, yet each of their sessions is to get one event. The empty set must not
    // cancel what is pending, and the id without sessions must not disturb the others.
    sender.sendToUsers({ alice });
    sender.sendToUsers({ alice, bob });
    sender.sendToUsers({});
    sender.sendToUsers({ userWithoutSessions, alice });

    ASSERT_FALSE(aliceDesktop.client
                     ->waitFor<client_server_protocol::DataSyncRequiredEvent>(
                         NetworkMessageType::DataSyncRequiredEvent)
                     .isNull());
    // Long enough for a second service, had one been scheduled.
    spin(400);
    // Alice's three connections add up to two events, one for each of her two sessions.
    const struct
    {
        const char* name;
        const Client* client;
        int expected;
    } cases[] = {
        { "alice desktop, the session's connection", &aliceDesktop, 1 },
        { "alice desktop, the earlier connection", &aliceDesktopOlder, 0 },
        { "alice phone", &alicePhone, 1 },
        { "bob desktop", &bobDesktop, 1 },
        { "bob without handshake", &bobUnversioned, 0 },
        { "carol, not asked for", &carolDesktop, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dataSyncCount(*c.client), c.expected) << c.name;
}

TEST_F(DataSyncRequiredEventSenderTest, AnEmptyRequestWhileIdleSendsNothing)
{
    DataSyncRequiredEventSender sender(server(), nullptr);
    sender.sendToUsers({});
    // A count taken at once could be 0 simply because an event was still due; the wait gives it
    // the time to arrive.
    spin(400);
    for (const Client* client : { &aliceDesktop, &alicePhone, &bobDesktop, &carolDesktop })
        EXPECT_EQ(dataSyncCount(*client), 0);
}

TEST_F(DataSyncRequiredEventSenderTest, TheEnginesBurstOfMembershipChangesCostsOneEvent)
{
    // One operation: Carol joins, and her membership is changed right away.
    engine()->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(carol, room, UserToRoomRelationProperties()));
    // The second change follows before the test lets the event loop run, so both fall into the
    // same burst.
    UserToRoomRelationProperties moderator;
    moderator.setIsModerator(true);
    engine()->userToRoomRelationEngine()->updateUserToRoomRelation(
        UserToRoomRelation(carol, room, moderator));

    // Carol had no room before, so an event for her shows that the recipients include the member
    // who has just joined.
    ASSERT_FALSE(carolDesktop.client
                     ->waitFor<client_server_protocol::DataSyncRequiredEvent>(
                         NetworkMessageType::DataSyncRequiredEvent)
                     .isNull());
    spin(400);
    // Sent separately, the two changes would give a count of 2 here. Alice and Bob are told as
    // well, because the room they are in has changed.
    for (const Client* client : { &aliceDesktop, &alicePhone, &bobDesktop, &carolDesktop })
        EXPECT_EQ(dataSyncCount(*client), 1);
    EXPECT_EQ(dataSyncCount(aliceDesktopOlder), 0);
}

} // namespace
} // namespace sessions_test
