// Nudges through the whole processor, from real TLS clients, with the server's push sender
// talking to the loopback push service.

#include "client_server_protocol/src/nudge/NudgeEvent.h"
#include "client_server_protocol/src/nudge/SendNudgeRequest.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "push_notification_sender/src/PushTokenServiceSettings.h"
#include "push_notification_sender/src/impl/ApnsClient.h"
#include "push_notification_sender/src/impl/FcmClient.h"
#include "push_notification_sender/src/impl/PushNotificationSenderImpl.h"
#include "push_notification_sender/src/impl/PushTokenManager.h"
#include "push_token_provider/src/push_token/PushTokens.h"
#include "test_support/src/PushServiceFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace client_server_protocol;

namespace network_message_processor_test {

namespace {

using PushRequest = test_support::PushServiceFixture::Request;

// Runs the server against a local push service that records the requests it receives. The tests
// read those records to see which devices were pushed, and the clients' received messages to see
// who got the event.
class PresenceNudgeTest : public ProcessorServerFixture
{
protected:
    void SetUp() override
    {
        // The service has to be up before its base URL can be handed to the push classes below.
        ASSERT_TRUE(m_service.start()) << m_service.error().toStdString();
        m_service.trustCaCertificate();
        using namespace push_notification_sender_impl;
        // These addresses are static settings. They are set before the base SetUp so that the
        // server's sender finds the local service from its first request on.
        PushTokenServiceSettings::setBaseUrl(QUrl(m_service.baseUrl()));
        ApnsClient::setApplicationId(QStringLiteral("org.example.messenger"));
        ApnsClient::setProductionBaseUrl(QUrl(m_service.baseUrl()));
        ApnsClient::setDevelopmentBaseUrl(QUrl(m_service.baseUrl()));
        FcmClient::setBaseUrl(QUrl(m_service.baseUrl()));
        engine()->serverPropertyEngine()->setServerPushNotificationOptions(
            ServerPushNotificationOptions(true, true, false, false, CustomPushOptionsForAndroid(),
                CustomPushOptionsForIOS()));
        ProcessorServerFixture::SetUp();
        // The sender fetches its credentials from the push-token service first.
        auto* sender = static_cast<PushNotificationSenderImpl*>(server()->pushNotificationSender());
        // Waits up to 10 seconds for the access token. A nudge sent earlier could find the sender
        // without credentials, and the test would then depend on timing.
        ASSERT_TRUE(test_support::waitUntil(
            [sender] {
                return !sender->pushTokenManager()
                            ->pushTokens()
                            .apnsPushToken()
                            .accessToken()
                            .isEmpty();
            },
            10000));
        // Drops what was recorded so far, the credential fetch included, so that later counts
        // start from zero.
        m_service.takeRequests();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the server goes first, while the service its sender talks to is
        // still running.
        ProcessorServerFixture::TearDown();
        m_service.stop();
    }

    /// The device tokens of the pushes that arrive until `count` have.
    QStringList pushedDeviceTokens(int count, QList<QJsonObject>* bodies = nullptr)
    {
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(m_service.waitForRequests(count));
        QStringList tokens;
        // Takes everything recorded, which may be more than `count`; a surplus push then shows up
        // as an extra token in the caller's comparison.
        for (const PushRequest& request : m_service.takeRequests()) {
            // The leading slash makes section 0 empty, so section 3 is the third path element:
            // "/a/b/0b0b0b0b?x" gives "0b0b0b0b?x", and the cut at the question mark leaves
            // "0b0b0b0b".
            tokens.append(
                request.path.section(QLatin1Char('/'), 3, 3).section(QLatin1Char('?'), 0, 0));
            if (bodies)
                bodies->append(QJsonDocument::fromJson(request.body).object());
        }
        return tokens;
    }

    test_support::PushServiceFixture m_service;
};

// Bob has a connected session without a token and an unconnected one with a token, so each way of
// delivery is seen on its own. Carol has the same pair, which leaves her missing membership as the
// only reason for her to get nothing.
TEST_F(PresenceNudgeTest, ReachesConnectedSessionsByEventAndSessionsWithATokenByPush)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 carol = addUser(QStringLiteral("carol"));
    const qint64 roomId = addPublicRoom({ alice, bob, carol });
    const Client aliceClient = connectLoggedIn(alice);
    const Client bobDesktop = connectLoggedIn(bob);
    createSession(bob, ClientType::iOS, QStringLiteral("0b0b0b0b"));
    const Client carolClient = connectLoggedIn(carol);
    createSession(carol, ClientType::iOS, QStringLiteral("0c0c0c0c"));
    // Carol leaves the room before the nudge names her.
    engine()->userToRoomRelationEngine()->deleteUserToRoomRelationByUserIdAndRoomId(carol, roomId);

    // Of the three names only Bob is a member: Carol has left and 999 was never added. The request
    // still has to succeed.
    aliceClient.client->send(SendNudgeRequest(181, roomId, { carol, bob, 999 }));
    const auto response
        = next<SendNudgeResponse>(aliceClient, NetworkMessageType::SendNudgeResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 181);
    EXPECT_FALSE(response->error().hasError());

    const auto event = next<NudgeEvent>(bobDesktop, NetworkMessageType::NudgeEvent);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->roomId(), roomId);
    EXPECT_EQ(event->senderUserId(), alice);
    QList<QJsonObject> bodies;
    EXPECT_EQ(pushedDeviceTokens(1, &bodies), QStringList { QStringLiteral("0b0b0b0b") });
    ASSERT_EQ(bodies.size(), 1);
    // The ids travel as JSON strings, hence the comparison with text instead of numbers.
    EXPECT_EQ(bodies[0][QStringLiteral("roomId")].toString(), QString::number(roomId));
    EXPECT_EQ(bodies[0][QStringLiteral("senderUserId")].toString(), QString::number(alice));

    // A second nudge for Bob alone is the barrier: had Carol's device been pushed, that push
    // would have arrived before it.
    aliceClient.client->send(SendNudgeRequest(182, roomId, { bob }));
    EXPECT_EQ(pushedDeviceTokens(1), QStringList { QStringLiteral("0b0b0b0b") });
    EXPECT_EQ(countOfTypeUpToMarker(carolClient, NetworkMessageType::NudgeEvent), 0);
    EXPECT_EQ(countOfTypeUpToMarker(aliceClient, NetworkMessageType::NudgeEvent), 0);
    // Two events, one for each request; the count includes the one already read by next() above.
    EXPECT_EQ(countOfTypeUpToMarker(bobDesktop, NetworkMessageType::NudgeEvent), 2);
}

} // namespace

} // namespace network_message_processor_test
