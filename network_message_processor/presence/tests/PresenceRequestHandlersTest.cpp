// Presence statuses, the own status and idle state, the typing relay, the Firebase options and
// the device token, through the whole processor, from real TLS clients.

#include "client_server_protocol/src/TypingStateBroadcast.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/presence_status/PresenceStatusChangedEvent.h"
#include "client_server_protocol/src/presence_status/PresenceStatusesRequest.h"
#include "client_server_protocol/src/presence_status/PresenceStatusesResponse.h"
#include "client_server_protocol/src/presence_status/SetIdleStateRequest.h"
#include "client_server_protocol/src/presence_status/SetPresenceStatusRequest.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsRequest.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsResponse.h"
#include "client_server_protocol/src/push_notifications/SetClientDeviceTokenRequest.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/users_rooms/src/PresenceStatus.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "server/src/PresenceStatusManager.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QPointer>

using namespace client_server_protocol;

namespace network_message_processor_test {

namespace {

// Each test drives the server through connected clients and, where the answer alone does not prove
// the effect, also looks at the server's own objects. The helpers below send a request and wait
// for its answer, so a test can read server state right after they return.
class PresenceRequestHandlersTest : public ProcessorServerFixture
{
protected:
    // Looks the session up afresh through the connection's session id, so the result is null once
    // the pool no longer knows the session.
    UserSession* sessionOf(const Client& client) const
    {
        return pool()->findUserSessionByUserSessionId(client.connection->userSessionId());
    }

    // An empty `userIds` asks for all users the client may see. A missing answer also gives an
    // empty map, but it has been recorded as a failure by then.
    QMap<long long, PresenceStatus> presenceStatuses(
        const Client& client, const FlatSet<long long>& userIds)
    {
        client.client->send(PresenceStatusesRequest(141, userIds));
        const auto response
            = next<PresenceStatusesResponse>(client, NetworkMessageType::PresenceStatusesResponse);
        EXPECT_TRUE(response);
        if (!response)
            return {};
        EXPECT_EQ(response->requestId(), 141);
        return response->presenceStatuses();
    }

    /// Returns once the server has handled everything the client sent before: it answers one
    /// connection's messages in order.
    static void waitUntilHandled(const Client& client)
    {
        // The ping is queued behind the earlier messages on the same connection, so its answer
        // proves that they were processed. This is needed for messages that have no answer of
        // their own, such as typing notices.
        client.client->send(TcpPingRequest(999, 0, 0));
        EXPECT_TRUE(next<TcpPingResponse>(client, NetworkMessageType::TcpPingResponse));
    }

    /// Sends the request and checks that its answer of the given class echoes the id and
    /// carries no error.
    template <typename ResponseType>
    void expectDoneWithoutError(const Client& client, const NetworkMessage& request, int requestId,
        NetworkMessageType responseType)
    {
        // `ResponseType` and `responseType` must name the same message: the first is the class to
        // read, the second the type to wait for.
        client.client->send(request);
        const auto response = next<ResponseType>(client, responseType);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_FALSE(response->error().hasError());
    }
};

// Runs one table of requests against a fixed set of users, then compares the ids in each answer
// with the expected ones and each status with the one the presence manager reports.
TEST_F(PresenceRequestHandlersTest, StatusesCoverTheUsersTheRequesterMaySee)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 carol = addUser(QStringLiteral("carol"));
    const qint64 dave = addUser(QStringLiteral("dave"));
    // Alice and Bob see each other through this room. Carol is alone in hers and Dave is in none,
    // so neither is visible to Alice.
    addPublicRoom({ alice, bob });
    addPublicRoom({ carol });
    const Client adminClient = connectLoggedIn(admin);
    const Client aliceClient = connectLoggedIn(alice);
    const Client daveClient = connectLoggedIn(dave);
    // An id that no user has; it must be left out even for the administrator, who may see
    // everyone.
    const qint64 unknown = 4242;

    struct Case
    {
        const char* name;
        const Client* requester;
        FlatSet<long long> asked;
        FlatSet<long long> expected;
    };
    // Empty `asked` means no restriction. "member, some" shows the filter: of Bob, Carol and 4242
    // only Bob shares a room with Alice, so the answer holds Bob alone.
    const QList<Case> cases = {
        { "user in no room, all", &daveClient, {}, { dave } },
        { "member, all", &aliceClient, {}, { alice, bob } },
        { "member, some", &aliceClient, { bob, carol, unknown }, { bob } },
        { "member, himself", &aliceClient, { alice }, { alice } },
        { "administrator, a stranger", &adminClient, { carol, unknown }, { carol } },
        { "administrator, all", &adminClient, {}, { admin, alice, bob, carol, dave } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<long long, PresenceStatus> statuses = presenceStatuses(*c.requester, c.asked);
        // Compares the whole key set, so an id too many fails just as a missing one does.
        EXPECT_EQ(FlatSet<long long>(statuses.keys()), c.expected);
        for (auto it = statuses.cbegin(); it != statuses.cend(); ++it) {
            EXPECT_EQ(it.value(),
                server()->presenceStatusManager()->finalPresenceStatusByUserId(it.key()));
        }
    }
    // Logged-in users are not reported offline, users without any session are.
    const QMap<long long, PresenceStatus> all = presenceStatuses(adminClient, {});
    // The Undefined fallback would pass this check if Alice were missing from the map; the last
    // case of the table has already shown that she is in it.
    EXPECT_NE(all.value(alice, PresenceStatus::Undefined), PresenceStatus(PresenceStatus::Offline));
    // Carol has no session in this test, yet she is listed with a status instead of being left
    // out.
    EXPECT_EQ(all.value(carol, PresenceStatus::Undefined), PresenceStatus(PresenceStatus::Offline));
}

// The session belongs to user id 4343, for which no user was added. The request must still get an
// answer, an empty one, with the failed lookup logged.
TEST_F(PresenceRequestHandlersTest, StatusesOfARequesterWhoNoLongerExistsAreEmpty)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    addPublicRoom({ alice });
    const Client ghost = connectClientFor(createSession(4343));
    // Called for its waiting, not for its count: messages from the connection's start are read up
    // to the marker and then cleared, so they cannot mix with the answer.
    countOfTypeUpToMarker(ghost, NetworkMessageType::ServerErrorEvent);
    ghost.client->clearMessages();

    // Capturing starts only now, which keeps lines logged while connecting out of the count;
    // exactly one must come from the request itself.
    test_support::LogCapture log;
    EXPECT_TRUE(presenceStatuses(ghost, {}).isEmpty());
    EXPECT_EQ(log.criticalCount(QStringLiteral("User not found by userId=4343.")), 1);
}

// Covers both inputs to the final status: the chosen status, seen by Bob as an event and in the
// manager, and the idle flag, seen on Alice's session.
TEST_F(PresenceRequestHandlersTest, OwnStatusReachesTheObserversAndIdleStateTheSession)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    addPublicRoom({ alice, bob });
    const Client aliceClient = connectLoggedIn(alice);
    const Client bobClient = connectLoggedIn(bob);

    expectDoneWithoutError<SetPresenceStatusResponse>(aliceClient,
        SetPresenceStatusRequest(151, PresenceStatus::BusyMeeting), 151,
        NetworkMessageType::SetPresenceStatusResponse);
    // Bob may first receive events about other changes, such as a login, so events are read until
    // one carries Alice's new status.
    EXPECT_TRUE(test_support::waitUntil([&] {
        const auto event = next<PresenceStatusChangedEvent>(
            bobClient, NetworkMessageType::PresenceStatusChangedEvent);
        return event
            && event->presenceStatuses().value(alice, PresenceStatus::Undefined)
            == PresenceStatus(PresenceStatus::BusyMeeting);
    }));
    EXPECT_EQ(server()->presenceStatusManager()->finalPresenceStatusByUserId(alice),
        PresenceStatus(PresenceStatus::BusyMeeting));

    UserSession* session = sessionOf(aliceClient);
    ASSERT_NE(session, nullptr);
    // Both values are sent in turn, so the flag has to follow the request in each direction.
    for (const bool idle : { true, false }) {
        expectDoneWithoutError<SetIdleStateResponse>(aliceClient, SetIdleStateRequest(152, idle),
            152, NetworkMessageType::SetIdleStateResponse);
        EXPECT_EQ(session->idleState(), idle);
    }
}

// Alice has two sessions and two rooms. A notice for the room with Bob has to reach her laptop and
// Bob, but neither the sending desktop nor Carol.
TEST_F(PresenceRequestHandlersTest, TypingReachesTheRoomsOtherConnectionsOnly)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 carol = addUser(QStringLiteral("carol"));
    const qint64 roomId = addPublicRoom({ alice, bob });
    // Carol shares a room with Alice, though not the one typed in, so a relay to all of Alice's
    // contacts would be caught.
    addPublicRoom({ alice, carol });
    const Client aliceDesktop = connectLoggedIn(alice);
    const Client aliceLaptop = connectLoggedIn(alice);
    const Client bobClient = connectLoggedIn(bob);
    const Client carolClient = connectLoggedIn(carol);

    // The values 77 and -1 are there to be recognised on arrival: the relay must not alter any
    // field.
    aliceDesktop.client->send(TypingStateBroadcast(alice, roomId, true, 77, -1));
    for (const Client* receiver : { &aliceLaptop, &bobClient }) {
        const auto relayed
            = next<TypingStateBroadcast>(*receiver, NetworkMessageType::TypingStateBroadcast);
        ASSERT_TRUE(relayed);
        EXPECT_EQ(relayed->userId(), alice);
        EXPECT_EQ(relayed->roomId(), roomId);
        EXPECT_TRUE(relayed->isTyping());
        EXPECT_EQ(relayed->editingTextMessageId(), 77);
        EXPECT_EQ(relayed->extraId(), -1);
    }
    // Typing leaves nothing behind on the server, however often it is reported.
    const qsizetype objectsBefore = server()->findChildren<QObject*>().size();
    // Even rounds report typing and odd ones not typing, which gives 25 of each.
    for (int i = 0; i < 50; ++i)
        aliceDesktop.client->send(TypingStateBroadcast(alice, roomId, i % 2 == 0, -1, -1));
    waitUntilHandled(aliceDesktop);
    // The first notice plus the 50 of the loop make 51; the count includes messages that next()
    // has already read.
    EXPECT_EQ(countOfTypeUpToMarker(bobClient, NetworkMessageType::TypingStateBroadcast), 51);
    EXPECT_EQ(server()->findChildren<QObject*>().size(), objectsBefore);

    // A notice that names someone else is dropped.
    aliceDesktop.client->send(TypingStateBroadcast(bob, roomId, true, -1, -1));
    // The dropped notice has no answer. Without this wait the counts below could be taken before
    // the server had handled it.
    waitUntilHandled(aliceDesktop);
    EXPECT_EQ(countOfTypeUpToMarker(bobClient, NetworkMessageType::TypingStateBroadcast), 51);
    EXPECT_EQ(countOfTypeUpToMarker(aliceLaptop, NetworkMessageType::TypingStateBroadcast), 51);
    // Zero after all 52 notices sent: the sending connection never gets its own notice back.
    EXPECT_EQ(countOfTypeUpToMarker(aliceDesktop, NetworkMessageType::TypingStateBroadcast), 0);
    EXPECT_EQ(countOfTypeUpToMarker(carolClient, NetworkMessageType::TypingStateBroadcast), 0);
}

// The same custom project is stored in both cases and only the flag differs, so the empty answer
// comes from the flag and not from missing data.
TEST_F(PresenceRequestHandlersTest, FirebaseOptionsAreThoseOfTheCustomAndroidProjectInUse)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const Client client = connectLoggedIn(alice);
    // Only the first three values may reach the client; the key id, private key, account and token
    // address are not part of the expected answer.
    const CustomPushOptionsForAndroid custom(QStringLiteral("project-7"), QStringLiteral("app-7"),
        QStringLiteral("api-key-7"), QStringLiteral("key-id"), QStringLiteral("private-key"),
        QStringLiteral("sa@example.org"), QStringLiteral("https://127.0.0.1/token"));

    struct Case
    {
        const char* name;
        bool useCustom;
        FirebaseOptions expected;
    };
    const QList<Case> cases = {
        { "no custom project", false, FirebaseOptions(QString(), QString(), QString()) },
        { "custom project", true,
            FirebaseOptions(QStringLiteral("project-7"), QStringLiteral("app-7"),
                QStringLiteral("api-key-7")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options change while the client stays connected, so the handler has to read them
        // anew for each request.
        engine()->serverPropertyEngine()->setServerPushNotificationOptions(
            ServerPushNotificationOptions(
                true, true, c.useCustom, false, custom, CustomPushOptionsForIOS()));
        client.client->send(FirebaseOptionsRequest(161));
        const auto response
            = next<FirebaseOptionsResponse>(client, NetworkMessageType::FirebaseOptionsResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), 161);
        EXPECT_EQ(response->firebaseOptions(), c.expected);
    }
}

// Four further sessions surround the client's own, differing in user, token or both. Only the one
// that has the same user and the same token may end.
TEST_F(PresenceRequestHandlersTest, DeviceTokenEndsTheUsersOtherSessionOfThatDeviceOnly)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const Client client = connectLoggedIn(alice);
    const QString token = QStringLiteral("0a0b0c0d0e0f");
    // QPointer turns null when the session object is destroyed, so the test can watch for its end
    // without touching a dangling pointer.
    const QPointer<UserSession> sameDevice = createSession(alice, ClientType::iOS, token);
    const QPointer<UserSession> otherDevice
        = createSession(alice, ClientType::iOS, QStringLiteral("0f0e"));
    // Created without a token, so it would match the empty token sent later if empty tokens were
    // compared.
    const QPointer<UserSession> desktop = createSession(alice, ClientType::Windows);
    // The same token under another user: the search covers only the requester's own sessions, so
    // this one stays.
    const QPointer<UserSession> bobsPhone = createSession(bob, ClientType::iOS, token);

    expectDoneWithoutError<SetClientDeviceTokenResponse>(client,
        SetClientDeviceTokenRequest(171, token), 171,
        NetworkMessageType::SetClientDeviceTokenResponse);
    EXPECT_EQ(sessionOf(client)->clientDeviceToken(), token);
    // The session is ended by deleteLater(), so it may outlive the answer for a moment.
    EXPECT_TRUE(test_support::waitUntil([&] { return sameDevice.isNull(); }));
    // A client that clears its token ends none of the token-less sessions.
    expectDoneWithoutError<SetClientDeviceTokenResponse>(client,
        SetClientDeviceTokenRequest(172, QString()), 172,
        NetworkMessageType::SetClientDeviceTokenResponse);
    EXPECT_TRUE(sessionOf(client)->clientDeviceToken().isEmpty());
    // This further exchange with the server gives a deferred deletion time to run. Checked at
    // once, a session already marked for deletion would still look alive.
    countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent);
    EXPECT_FALSE(otherDevice.isNull());
    EXPECT_FALSE(desktop.isNull());
    EXPECT_FALSE(bobsPhone.isNull());
    EXPECT_NE(sessionOf(client), nullptr);
}

} // namespace

} // namespace network_message_processor_test
