#include "push_notification_sender/src/impl/PushNotificationClient.h"

#include "push_notification_sender/tests/PushClientBench.h"

#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/PushTokenServiceSettings.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <functional>

using namespace push_client_test;
using push_notification_sender_impl::PushNotificationClient;
using test_support::PushServiceFixture;

namespace {

ServerPushNotificationOptions options(bool android, bool ios)
{
    return ServerPushNotificationOptions(
        android, ios, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS());
}

PushDeliveryContext context(ClientType::Value clientType)
{
    return PushDeliveryContext(
        k_serverId, 42, ClientType(clientType), k_deviceToken, k_voIpToken, true, k_payloadKey);
}

// The routing client over the real credentials manager, which fetches its credentials from the
// loopback push-token service, with the options switched while it runs.
class PushNotificationClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bench.startService());
        PushTokenServiceSettings::setBaseUrl(QUrl(m_bench.service().baseUrl()));
        m_bench.setCredentials(QByteArray(), QByteArray());
        m_client = new PushNotificationClient(m_bench.manager(), m_bench.owner());
        setOptions(true, true);
        // Enabling the platforms makes the manager fetch both credentials from the service.
        ASSERT_TRUE(test_support::waitUntil([this] {
            const PushTokens& tokens = m_bench.manager()->pushTokens();
            return !tokens.apnsPushToken().accessToken().isEmpty()
                && !tokens.fcmPushToken().accessToken().isEmpty();
        }));
        m_bench.service().takeRequests();
    }

    void setOptions(bool android, bool ios)
    {
        m_bench.engine()->serverPropertyEngine()->setServerPushNotificationOptions(
            options(android, ios));
        engine_test::EngineTestStack::endPass();
    }

    PushClientBench m_bench;
    PushNotificationClient* m_client = nullptr;
};

TEST_F(PushNotificationClientTest, RoutesByPlatformWhileThePlatformIsEnabled)
{
    const TextMessagePushPayload text(
        k_serverId, 42, QStringLiteral("A"), QStringLiteral("b"), 1, 2);
    const QString apnsPath = QStringLiteral("/3/device/") + k_deviceToken;
    const QString fcmPath
        = QStringLiteral("/v1/projects/") + k_defaultProjectId + QStringLiteral("/messages:send");
    struct Case
    {
        bool android;
        bool ios;
        ClientType::Value clientType;
        QString path; // empty: nothing may be sent
    };
    const QList<Case> cases {
        { true, true, ClientType::Android, fcmPath },
        { true, true, ClientType::iOS, apnsPath },
        { false, true, ClientType::Android, QString() },
        { true, false, ClientType::iOS, QString() },
        { true, true, ClientType::Unknown, QString() },
        { true, true, ClientType::Windows, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
            << "android " << c.android << " ios " << c.ios << " client type " << int(c.clientType));
        setOptions(c.android, c.ios);
        // The manager nulls the credentials on every change of the options and fetches anew.
        ASSERT_TRUE(test_support::waitUntil([this, &c] {
            const PushTokens& tokens = m_bench.manager()->pushTokens();
            return (!c.ios || !tokens.apnsPushToken().accessToken().isEmpty())
                && (!c.android || !tokens.fcmPushToken().accessToken().isEmpty());
        }));
        ASSERT_TRUE(m_bench.waitForRepliesFinished());
        m_bench.service().takeRequests();

        test_support::LogCapture log;
        m_client->send(text, context(c.clientType));
        // The barrier: a push that surely goes out, sent after the one under test.
        const ClientType::Value open = c.ios ? ClientType::iOS : ClientType::Android;
        m_client->send(text, context(open));
        ASSERT_TRUE(m_bench.service().waitForRequests(c.path.isEmpty() ? 1 : 2));
        ASSERT_TRUE(m_bench.waitForRepliesFinished());
        // The two may arrive in either order: they travel on connections of their own.
        QStringList expected { open == ClientType::iOS ? apnsPath : fcmPath };
        if (!c.path.isEmpty())
            expected.append(c.path);
        QStringList paths;
        for (const auto& request : m_bench.service().takeRequests())
            paths.append(request.path);
        expected.sort();
        paths.sort();
        EXPECT_EQ(paths, expected);
        // A skipped platform is skipped silently.
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join('\n').toStdString();
    }
}

TEST_F(PushNotificationClientTest, EveryPayloadKindReachesItsService)
{
    const QList<std::function<void(const PushDeliveryContext&)>> sends {
        [this](const PushDeliveryContext& to) {
            m_client->send(TestPushPayload(k_serverId, 42, QStringLiteral("Test"),
                               QStringLiteral("Test Push Notification")),
                to);
        },
        [this](const PushDeliveryContext& to) {
            m_client->send(TextMessagePushPayload(
                               k_serverId, 42, QStringLiteral("A"), QStringLiteral("b"), 1, 2),
                to);
        },
        [this](const PushDeliveryContext& to) {
            m_client->send(NudgePushPayload(k_serverId, 42, QStringLiteral("A"),
                               QStringLiteral("A is nudging you"), 1, 7),
                to);
        },
        [this](const PushDeliveryContext& to) {
            m_client->send(VoIpPushPayload(k_serverId, 42, QStringLiteral("A"), 7, 1), to);
        },
    };
    for (const auto& send : sends) {
        send(context(ClientType::iOS));
        send(context(ClientType::Android));
    }
    ASSERT_TRUE(m_bench.service().waitForRequests(8));
    int apns = 0;
    int fcm = 0;
    for (const auto& request : m_bench.service().takeRequests()) {
        if (request.path.startsWith(QStringLiteral("/3/device/"))) {
            ++apns;
            // The credential is the one the service issued.
            EXPECT_EQ(request.header("authorization"), "bearer test-apns-token");
        } else {
            ++fcm;
            EXPECT_EQ(request.header("authorization"), "Bearer test-fcm-token");
        }
    }
    EXPECT_EQ(apns, 4);
    EXPECT_EQ(fcm, 4);
}

} // namespace
