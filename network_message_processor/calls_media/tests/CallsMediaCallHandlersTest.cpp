// Call signalling through the whole processor: ringing, accepting and ending calls between
// real TLS clients, and the VoIP push to a callee's device that has no connection.

#include "client_server_protocol/src/call/AcceptCallRequest.h"
#include "client_server_protocol/src/call/CallAcceptedEvent.h"
#include "client_server_protocol/src/call/CallEndedEvent.h"
#include "client_server_protocol/src/call/EndCallRequest.h"
#include "client_server_protocol/src/call/IncomingCallEvent.h"
#include "client_server_protocol/src/call/StartCallRequest.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "network_message_processor/calls_media/tests/CallsMediaTestFixture.h"
#include "push_notification_sender/src/PushTokenServiceSettings.h"
#include "push_notification_sender/src/impl/PushNotificationSenderImpl.h"
#include "push_notification_sender/src/impl/PushTokenManager.h"
#include "push_notification_sender/tests/PushClientBench.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/PushServiceFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace client_server_protocol;

namespace calls_media_test {

namespace {

// Call tests share two helpers: startCall sends a request and checks its reply, and callEndings
// turns the received events into plain lists that compare with one EXPECT_EQ, order and count
// included.
class CallsMediaCallHandlersTest : public CallsMediaTestFixture
{
protected:
    QSharedPointer<StartCallResponse> startCall(
        const Client& caller, int requestId, qint64 roomId, const QList<long long>& calleeIds)
    {
        // The list becomes a set here, so duplicates are gone and the ids are sorted before the
        // request leaves the client.
        caller.client->send(StartCallRequest(requestId, roomId, FlatSet<long long>(calleeIds)));
        const auto response
            = next<StartCallResponse>(caller, NetworkMessageType::StartCallResponse);
        // ASSERT macros return without a value and cannot be used in a function that returns one.
        // Tests therefore wrap the call in ASSERT_TRUE to stop on a missing reply.
        EXPECT_TRUE(response);
        if (response) {
            EXPECT_EQ(response->requestId(), requestId);
            // The error must be empty in every use, even for wrong callees, because those are
            // reported by CallEndedEvent and not in the response.
            EXPECT_FALSE(response->error().hasError())
                << response->error().toString().toStdString();
        }
        return response;
    }

    /// The call-ended events that reached the client, as (call ender, reason, caller, room).
    static QList<QList<qint64>> callEndings(const Client& client)
    {
        QList<QList<qint64>> result;
        for (const auto& event :
            received<CallEndedEvent>(client, NetworkMessageType::CallEndedEvent))
            result.append({ event->callEnderUserId(), event->callEndReason().value(),
                event->callerUserId(), event->roomId() });
        return result;
    }
};

// Covers the two requests that leave no accepted callee: an empty set and the caller alone. Bob is
// a logged-in member who is not named, so he would show up a ring sent to the whole room.
TEST_F(CallsMediaCallHandlersTest, StartWithoutCalleesOrWithOnlyTheCallerRingsNobody)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 roomId = addPublicRoom({ alice, bob });
    const Client caller = connectLoggedIn(alice);
    const Client callersOtherDevice = connectLoggedIn(alice);
    const Client bobClient = connectLoggedIn(bob);

    ASSERT_TRUE(startCall(caller, 11, roomId, {}));
    EXPECT_EQ(callEndings(caller), QList<QList<qint64>>());

    // Nobody can ring himself: the caller stands as call ender of his own wrong callee.
    ASSERT_TRUE(startCall(caller, 12, roomId, { alice }));
    // A single entry also shows that the empty request before it added nothing.
    EXPECT_EQ(callEndings(caller),
        (QList<QList<qint64>> { { alice, CallEndReason::CalleeIsWrongError, alice, roomId } }));

    for (const Client* client : { &caller, &callersOtherDevice, &bobClient })
        EXPECT_EQ(countReceived(*client, NetworkMessageType::IncomingCallEvent), 0);
    // Errors answer the connection that made the request, so even the caller's second device gets
    // none.
    EXPECT_EQ(callEndings(callersOtherDevice), QList<QList<qint64>>());
    EXPECT_EQ(callEndings(bobClient), QList<QList<qint64>>());
}

// The callees [5, 3, 3, 9] become {3, 5, 9}. In the room {1, 3, 5}, user 9 is wrong, while 3 and 5
// are accepted: 3 has a connected session and is rung, 5 has no session and is reported. The
// expected order is thus 9, 3, 5.
TEST_F(CallsMediaCallHandlersTest, CalleesAreHandledWrongOnesFirstThenRingingInAscendingOrder)
{
    // The users 1 to 9, so that the callees are literally [5, 3, 3, 9].
    QList<qint64> ids;
    for (int i = 1; i <= 9; ++i)
        ids.append(addUser(QStringLiteral("user%1").arg(i)));
    // The ids are used as literals below, which holds only if a fresh server numbers its users
    // from 1, so the test stops here otherwise.
    ASSERT_EQ(ids, (QList<qint64> { 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    const qint64 roomId = addPublicRoom({ 1, 3, 5 });
    const Client caller = connectLoggedIn(1);
    const Client user3 = connectLoggedIn(3);
    const Client user9 = connectLoggedIn(9);
    // User 5 is a member logged in nowhere.

    test_support::LogCapture log;
    ASSERT_TRUE(startCall(caller, 21, roomId, { 5, 3, 3, 9 }));

    // The caller sees 9 before 5 although 5 is smaller, because wrong callees are reported before
    // any accepted one is handled.
    EXPECT_EQ(callEndings(caller),
        (QList<QList<qint64>> { { 9, CallEndReason::CalleeIsWrongError, 1, roomId },
            { 5, CallEndReason::CalleeIsNotLoggedInError, 1, roomId } }));
    const auto rings = received<IncomingCallEvent>(user3, NetworkMessageType::IncomingCallEvent);
    // One ring for user 3, although he was named twice.
    ASSERT_EQ(rings.size(), 1);
    EXPECT_EQ(rings[0]->roomId(), roomId);
    EXPECT_EQ(rings[0]->callerUserId(), 1);
    EXPECT_EQ(countReceived(user9, NetworkMessageType::IncomingCallEvent), 0);
    EXPECT_EQ(countReceived(caller, NetworkMessageType::IncomingCallEvent), 0);

    // Each client sees just its own events, so the order across clients is read from the handler's
    // log. Other debug output is filtered out by the prefix.
    QStringList sent;
    for (const QString& text : log.texts(QtDebugMsg)) {
        if (text.startsWith(QStringLiteral("Sent:")))
            sent.append(text);
    }
    const QString prefix = QStringLiteral("Sent: ");
    // The ring of user 3 must stand between the two errors, which the caller's own events could
    // not show.
    EXPECT_EQ(sent,
        (QStringList {
            prefix + CallEndedEvent(roomId, 9, CallEndReason::CalleeIsWrongError, 1).toString(),
            prefix + IncomingCallEvent(roomId, 1).toString(),
            prefix
                + CallEndedEvent(roomId, 5, CallEndReason::CalleeIsNotLoggedInError, 1)
                      .toString() }));
}

// Alice has two devices and Bob three, one of which accepts. The other four must each get one
// event, while the accepting device has its response instead and Carol, a member with no part in
// the call, gets nothing.
TEST_F(CallsMediaCallHandlersTest, AcceptingOnOneDeviceTellsTheCallerAndTheCalleesOtherDevices)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 carol = addUser(QStringLiteral("carol"));
    const qint64 roomId = addPublicRoom({ alice, bob, carol });
    const Client caller1 = connectLoggedIn(alice);
    const Client caller2 = connectLoggedIn(alice);
    const Client accepting = connectLoggedIn(bob);
    const Client bob2 = connectLoggedIn(bob);
    const Client bob3 = connectLoggedIn(bob);
    const Client bystander = connectLoggedIn(carol);

    // The last argument is the caller. The callee is not named in the request; the event's callee
    // must come out as Bob, who sent it.
    accepting.client->send(AcceptCallRequest(31, roomId, alice));
    const auto response
        = next<AcceptCallResponse>(accepting, NetworkMessageType::AcceptCallResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 31);
    EXPECT_FALSE(response->error().hasError());

    for (const Client* client : { &caller1, &caller2, &bob2, &bob3 }) {
        const auto events
            = received<CallAcceptedEvent>(*client, NetworkMessageType::CallAcceptedEvent);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0]->roomId(), roomId);
        EXPECT_EQ(events[0]->calleeUserId(), bob);
        EXPECT_EQ(events[0]->callerUserId(), alice);
    }
    // The accepting connection must not get the event in addition to its response.
    EXPECT_EQ(countReceived(accepting, NetworkMessageType::CallAcceptedEvent), 0);
    EXPECT_EQ(countReceived(bystander, NetworkMessageType::CallAcceptedEvent), 0);
}

// The two refusals come from different places: an outsider is stopped by the permission check and
// gets a server error event, while a member naming a caller from outside the room gets an error
// inside AcceptCallResponse.
TEST_F(CallsMediaCallHandlersTest, AcceptingNeedsCallerAndCalleeInTheRoom)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 mallory = addUser(QStringLiteral("mallory"));
    const qint64 roomId = addPublicRoom({ alice, bob });
    // Bob is in both rooms and Alice only in the first, so in this room Bob passes the permission
    // check and just the caller is wrong.
    const qint64 otherRoomId = addPublicRoom({ mallory, bob });
    const Client aliceClient = connectLoggedIn(alice);
    const Client bobClient = connectLoggedIn(bob);
    const Client bob2 = connectLoggedIn(bob);
    const Client malloryClient = connectLoggedIn(mallory);

    // An outsider "accepts" a call in a room he does not belong to: the permission check
    // refuses him before any handler runs, and the request type has no error-response form.
    malloryClient.client->send(AcceptCallRequest(41, roomId, alice));
    EXPECT_EQ(nextServerError(malloryClient), QStringLiteral("Permission denied."));
    // The server error stands in place of the response, not beside it.
    EXPECT_EQ(countReceived(malloryClient, NetworkMessageType::AcceptCallResponse), 0);

    // A member accepts a "call" in his room from a caller outside it.
    bobClient.client->send(AcceptCallRequest(42, otherRoomId, alice));
    const auto noCall = next<AcceptCallResponse>(bobClient, NetworkMessageType::AcceptCallResponse);
    ASSERT_TRUE(noCall);
    EXPECT_EQ(
        noCall->error().errorText(), QStringLiteral("The caller is not a member of this room"));

    // Neither refused request may tell anyone: not Alice as the named caller, nor Bob's second
    // device, nor Mallory, a member of the second room.
    for (const Client* client : { &aliceClient, &bob2, &malloryClient })
        EXPECT_EQ(countReceived(*client, NetworkMessageType::CallAcceptedEvent), 0);
}

// Bob declines Alice's call from one of his two devices. Unlike an acceptance, the end also
// reaches the device that sent it, so all four member devices expect the same single event.
TEST_F(CallsMediaCallHandlersTest, EndingReachesEveryDeviceOfEveryMemberOnlyFromAMember)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 mallory = addUser(QStringLiteral("mallory"));
    const qint64 roomId = addPublicRoom({ alice, bob });
    const Client ending = connectLoggedIn(bob);
    const Client bob2 = connectLoggedIn(bob);
    const Client alice1 = connectLoggedIn(alice);
    const Client alice2 = connectLoggedIn(alice);
    const Client outsider = connectLoggedIn(mallory);

    ending.client->send(EndCallRequest(51, roomId, alice, CallEndReason::CallDeclined));
    const auto response = next<EndCallResponse>(ending, NetworkMessageType::EndCallResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 51);
    EXPECT_FALSE(response->error().hasError());
    for (const Client* client : { &ending, &bob2, &alice1, &alice2 }) {
        // Bob is the call ender and Alice the caller, and the reason arrives as it was sent.
        EXPECT_EQ(callEndings(*client),
            (QList<QList<qint64>> { { bob, CallEndReason::CallDeclined, alice, roomId } }));
    }
    EXPECT_EQ(callEndings(outsider), QList<QList<qint64>>());

    // Unlike the outsider's acceptance, this request gets a response of its own type with the
    // handler's membership text, so it is the handler that refuses here.
    outsider.client->send(EndCallRequest(52, roomId, alice, CallEndReason::CallCompleted));
    const auto refused = next<EndCallResponse>(outsider, NetworkMessageType::EndCallResponse);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->requestId(), 52);
    EXPECT_EQ(refused->error().errorText(), QStringLiteral("You are not a member of this room"));
    // The events from the first request still count, so 1 for each member device means that the
    // refused request added none; the outsider stays at 0.
    for (const Client* client : { &ending, &bob2, &alice1, &alice2, &outsider })
        EXPECT_EQ(callEndings(*client).size(), client == &outsider ? 0 : 1);
}

/// The server's push sender pointed at the loopback push service, with Android pushes on.
class CallsMediaCallPushTest : public CallsMediaCallHandlersTest
{
protected:
    // The service must be listening and the clients pointed at it before the base SetUp, so that
    // nothing started there contacts a real push service. The options and the sender can be
    // reached only afterwards, since they belong to the server.
    void SetUp() override
    {
        ASSERT_TRUE(m_service.start()) << m_service.error().toStdString();
        m_service.trustCaCertificate();
        PushTokenServiceSettings::setBaseUrl(QUrl(m_service.baseUrl()));
        push_client_test::PushClientBench::pointClientsAt(m_service);
        CallsMediaCallHandlersTest::SetUp();
        engine()->serverPropertyEngine()->setServerPushNotificationOptions(
            ServerPushNotificationOptions(true, false, false, false, CustomPushOptionsForAndroid(),
                CustomPushOptionsForIOS()));
        // The cast is unchecked and relies on the server holding this implementation; it is needed
        // to see the token manager behind the sender.
        auto* sender = static_cast<push_notification_sender_impl::PushNotificationSenderImpl*>(
            server()->pushNotificationSender());
        // The access token arrives in the background, and a push to FCM needs one. Waiting up to
        // 10 seconds keeps the test from starting a call before it is there.
        ASSERT_TRUE(test_support::waitUntil(
            [sender] {
                return !sender->pushTokenManager()
                            ->pushTokens()
                            .fcmPushToken()
                            .accessToken()
                            .isEmpty();
            },
            10000));
        // Requests made while fetching the credentials are taken out, so that they do not mix with
        // those of the test.
        m_service.takeRequests();
    }

    // The reverse of SetUp: the base fixture goes first, while the service still answers, then the
    // service stops and the base URL is reset so that later tests do not aim at it.
    void TearDown() override
    {
        CallsMediaCallHandlersTest::TearDown();
        m_service.stop();
        PushTokenServiceSettings::setBaseUrl(QUrl());
    }

    test_support::PushServiceFixture m_service;
};

// Bob's three sessions take the three ways a session can be handled: the desktop is connected and
// gets the event, the phone has no connection and gets a push, and the iPhone has neither a
// connection nor a VoIP token and is only logged.
TEST_F(CallsMediaCallPushTest, ACalleesDeviceWithoutConnectionIsRungByVoIPPush)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 roomId = addPublicRoom({ alice, bob });
    const Client caller = connectLoggedIn(alice);
    const Client bobDesktop = connectLoggedIn(bob);
    // Bob's phone: a mobile session whose connection is gone, reached by its device token.
    const QByteArray payloadKey = push_client_test::k_payloadKey;
    // A session made directly in the pool never had a client, so the look-up of its connection
    // finds none and the handler turns to the push.
    pool()->createUserSession(bob, UserSessionUtil::generateUserSessionId(), ClientType::Android,
        QStringLiteral("fcm-bob-phone"), QString(), payloadKey, false);
    // An iPhone session without a VoIP token can only be logged.
    pool()->createUserSession(bob, UserSessionUtil::generateUserSessionId(), ClientType::iOS,
        QStringLiteral("0a0b0c0d"), QString(), payloadKey, false);

    test_support::LogCapture log;
    ASSERT_TRUE(startCall(caller, 61, roomId, { bob }));

    EXPECT_EQ(
        received<IncomingCallEvent>(bobDesktop, NetworkMessageType::IncomingCallEvent).size(), 1);
    // The credentials' own upkeep may reach the service meanwhile; only the sends count.
    QList<test_support::PushServiceFixture::Request> sends;
    // The push leaves asynchronously, after the caller may already have his response, so the
    // service is polled. takeRequests() hands over what has come in so far, and matching requests
    // are collected across polls.
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            for (const auto& request : m_service.takeRequests()) {
                if (request.path.startsWith(QStringLiteral("/v1/projects/")))
                    sends.append(request);
            }
            return !sends.isEmpty();
        },
        10000));
    const QJsonObject message
        = QJsonDocument::fromJson(sends[0].body).object()[QStringLiteral("message")].toObject();
    // The push is addressed to the phone's own token, which shows that it was meant for this
    // session.
    EXPECT_EQ(message[QStringLiteral("token")].toString(), QStringLiteral("fcm-bob-phone"));
    const QJsonObject data = message[QStringLiteral("data")].toObject();
    // The room id travels in the clear, as a string, because FCM data values are strings.
    EXPECT_EQ(data[QStringLiteral("roomId")].toString(), QString::number(roomId));
    // The caller is inside the encrypted part, which must open with the payload key given to the
    // phone's session when it was created.
    const QJsonObject readable
        = QJsonDocument::fromJson(push_client_test::decryptWithPython(
                                      data[QStringLiteral("orlimo.call")].toString(), payloadKey))
              .object();
    EXPECT_EQ(readable[QStringLiteral("callerUserId")].toString(), QString::number(alice));

    // Exactly one, for the iPhone: the desktop never reaches the token check, and the phone passes
    // it.
    EXPECT_EQ(log.criticalCount(QStringLiteral("voIpDeviceToken is empty")), 1);
    // The log line follows only a push that was handed to the sender, so one line means that the
    // iPhone's branch returned before it.
    EXPECT_EQ(
        log.count(QtDebugMsg,
            QStringLiteral("Sent VoIP push to user %1 for incoming call from user %2 in room %3")
                .arg(bob)
                .arg(alice)
                .arg(roomId)),
        1);
    // The caller hears nothing of how the callee's devices were reached.
    EXPECT_EQ(callEndings(caller), QList<QList<qint64>>());
}

} // namespace

} // namespace calls_media_test
