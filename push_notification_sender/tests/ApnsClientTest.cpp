#include "push_notification_sender/tests/PushClientBench.h"

#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/impl/ApnsClient.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <functional>

using namespace push_client_test;
using push_notification_sender_impl::ApnsClient;
using test_support::LogCapture;
using test_support::PushServiceFixture;

namespace {

PushDeliveryContext iosContext(const QByteArray& key = k_payloadKey, bool production = true,
    const QString& deviceToken = k_deviceToken, const QString& voIpToken = k_voIpToken)
{
    return PushDeliveryContext(
        k_serverId, 42, ClientType::iOS, deviceToken, voIpToken, production, key);
}

/// The headers the provider interface reads, in the order they arrived.
QList<QByteArray> apnsHeaderNames(const PushServiceFixture::Request& request)
{
    static const QSet<QByteArray> names { "authorization", "apns-id", "apns-push-type",
        "apns-expiration", "apns-priority", "apns-topic" };
    QList<QByteArray> seen;
    for (const auto& header : request.headers) {
        if (names.contains(header.first))
            seen.append(header.first);
    }
    return seen;
}

const QList<QByteArray> k_headerOrder { "authorization", "apns-id", "apns-push-type",
    "apns-expiration", "apns-priority", "apns-topic" };

class ApnsClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_bench.startService()); }

    PushClientBench m_bench;
    ApnsClient* m_client = new ApnsClient(m_bench.manager(), m_bench.owner());
};

TEST_F(ApnsClientTest, TextMessagePushArrivesAsHttp2WithTheHeadersInOrderAndTheEncryptedPayload)
{
    const TextMessagePushPayload payload(k_serverId, 42, QStringLiteral("Alice Example"),
        QStringLiteral("Lunch at noon?"), 12, 3456);
    LogCapture log;
    const auto request = m_bench.takeOneAfter([&] { m_client->send(payload, iosContext()); });

    EXPECT_EQ(request.httpVersion, QStringLiteral("2"));
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.path, QStringLiteral("/3/device/") + k_deviceToken);
    EXPECT_EQ(apnsHeaderNames(request), k_headerOrder);
    EXPECT_EQ(request.header("authorization"), "bearer " + k_apnsAccessToken);
    EXPECT_EQ(request.header("apns-push-type"), "alert");
    EXPECT_EQ(request.header("apns-expiration"), "0");
    EXPECT_EQ(request.header("apns-priority"), "10");
    EXPECT_EQ(request.header("apns-topic"), k_applicationId.toUtf8());
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"))
                    .match(QString::fromLatin1(request.header("apns-id")))
                    .hasMatch())
        << request.header("apns-id").toStdString();

    const QJsonObject body = jsonObject(request.body);
    const QJsonObject expectedAps {
        { QStringLiteral("alert"),
            QJsonObject { { QStringLiteral("title"), "Orlimo" },
                { QStringLiteral("body"), "You have a new message" } } },
        { QStringLiteral("sound"), "default" }, { QStringLiteral("mutable-content"), 1 }
    };
    EXPECT_EQ(body.value(QStringLiteral("aps")).toObject(), expectedAps);
    QJsonObject clear = body;
    clear.remove(QStringLiteral("aps"));
    clear.remove(QStringLiteral("orlimo.message"));
    EXPECT_EQ(clear, payload.nonsensitiveDataToJson());
    const QStringList clearKeys = clear.keys();
    EXPECT_EQ(QSet<QString>(clearKeys.begin(), clearKeys.end()),
        (QSet<QString> { "type", "serverId", "recipientUserId", "roomId", "textMessageId" }));
    // The readable texts travel only inside the encrypted part, which the device can open.
    EXPECT_FALSE(request.body.contains("Alice"));
    EXPECT_FALSE(request.body.contains("Lunch"));
    EXPECT_EQ(
        decryptWithPython(body.value(QStringLiteral("orlimo.message")).toString(), k_payloadKey),
        compact(payload.toJson()));

    // A delivered push is not worth a log line, and the credential never reaches one.
    ASSERT_TRUE(m_bench.waitForRepliesFinished());
    EXPECT_TRUE(log.texts(QtWarningMsg).isEmpty()) << log.texts().join('\n').toStdString();
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty()) << log.texts().join('\n').toStdString();
}

TEST_F(ApnsClientTest, AlertKindsShowTheFixedTitleBodyAndSound)
{
    struct Case
    {
        AlertKind kind;
        QString body;
        QString sound;
    };
    const QList<Case> cases {
        { AlertKind::Test, QStringLiteral("Test Push Notification"), QStringLiteral("default") },
        { AlertKind::TextMessage, QStringLiteral("You have a new message"),
            QStringLiteral("default") },
        { AlertKind::Nudge, QStringLiteral("Someone is nudging you"), QStringLiteral("nudge.wav") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(alertKindName(c.kind));
        const auto request
            = m_bench.takeOneAfter([&] { sendAlert(m_client, c.kind, iosContext()); });
        const QJsonObject aps = jsonObject(request.body).value(QStringLiteral("aps")).toObject();
        const QJsonObject alert = aps.value(QStringLiteral("alert")).toObject();
        // Never the sender's name: that is only in the encrypted part.
        EXPECT_EQ(alert.value(QStringLiteral("title")).toString(), QStringLiteral("Orlimo"));
        EXPECT_EQ(alert.value(QStringLiteral("body")).toString(), c.body);
        EXPECT_EQ(aps.value(QStringLiteral("sound")).toString(), c.sound);
        EXPECT_EQ(request.header("apns-push-type"), "alert");
        EXPECT_EQ(request.header("apns-topic"), k_applicationId.toUtf8());
    }
}

TEST_F(ApnsClientTest, VoIpPushGoesToTheVoIpTokenWithoutApsAndWithTheEncryptedCall)
{
    const VoIpPushPayload payload(k_serverId, 42, QStringLiteral("Carol Caller"), 7, 12);
    const auto request = m_bench.takeOneAfter([&] { m_client->send(payload, iosContext()); });

    EXPECT_EQ(request.httpVersion, QStringLiteral("2"));
    EXPECT_EQ(request.path, QStringLiteral("/3/device/") + k_voIpToken);
    EXPECT_EQ(apnsHeaderNames(request), k_headerOrder);
    EXPECT_EQ(request.header("apns-push-type"), "voip");
    EXPECT_EQ(request.header("apns-topic"), (k_applicationId + QStringLiteral(".voip")).toUtf8());

    QJsonObject body = jsonObject(request.body);
    EXPECT_FALSE(body.contains(QStringLiteral("aps")));
    const QString call = body.take(QStringLiteral("orlimo.call")).toString();
    EXPECT_EQ(body, payload.nonsensitiveDataToJson());
    // The caller's name is not part of the call object sent to iOS.
    const QJsonObject expectedCall { { QStringLiteral("serverId"),
                                         "00a1b2c3d4e5f60718293a4b5c6d7e8f" },
        { QStringLiteral("callerUserId"), "7" }, { QStringLiteral("calleeUserId"), "42" },
        { QStringLiteral("roomId"), "12" } };
    EXPECT_EQ(decryptWithPython(call, k_payloadKey), compact(expectedCall));
    EXPECT_FALSE(request.body.contains("Carol"));
}

TEST_F(ApnsClientTest, WithoutPayloadKeyOnlyTheNonSensitiveKeysTravel)
{
    const TextMessagePushPayload text(
        k_serverId, 42, QStringLiteral("Alice"), QStringLiteral("secret text"), 12, 99);
    QJsonObject alert = jsonObject(
        m_bench.takeOneAfter([&] { m_client->send(text, iosContext(QByteArray())); }).body);
    alert.remove(QStringLiteral("aps"));
    EXPECT_EQ(alert, text.nonsensitiveDataToJson());

    const VoIpPushPayload call(k_serverId, 42, QStringLiteral("Carol"), 7, 12);
    const QJsonObject voip = jsonObject(
        m_bench.takeOneAfter([&] { m_client->send(call, iosContext(QByteArray())); }).body);
    EXPECT_EQ(voip, call.nonsensitiveDataToJson());
}

TEST_F(ApnsClientTest, DevelopmentSessionsGoToTheDevelopmentEndpointWithTheSamePathAndHeaders)
{
    PushServiceFixture development;
    ASSERT_TRUE(development.start()) << development.error().toStdString();
    ApnsClient::setDevelopmentBaseUrl(QUrl(development.baseUrl()));
    const TestPushPayload payload(
        k_serverId, 42, QStringLiteral("Test"), QStringLiteral("Test Push Notification"));

    m_client->send(payload, iosContext(k_payloadKey, false));
    ASSERT_TRUE(development.waitForRequests(1));
    const auto requests = development.takeRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].path, QStringLiteral("/3/device/") + k_deviceToken);
    EXPECT_EQ(apnsHeaderNames(requests[0]), k_headerOrder);
    EXPECT_EQ(requests[0].httpVersion, QStringLiteral("2"));

    // The production session right after it still reaches the production endpoint alone.
    const auto production = m_bench.takeOneAfter([&] { m_client->send(payload, iosContext()); });
    EXPECT_EQ(production.path, QStringLiteral("/3/device/") + k_deviceToken);
    EXPECT_TRUE(development.takeRequests().isEmpty());
}

TEST_F(ApnsClientTest, EveryRequestCarriesAFreshApnsId)
{
    const TestPushPayload payload(
        k_serverId, 42, QStringLiteral("Test"), QStringLiteral("Test Push Notification"));
    for (int i = 0; i < 3; ++i)
        m_client->send(payload, iosContext());
    ASSERT_TRUE(m_bench.service().waitForRequests(3));
    QSet<QByteArray> ids;
    for (const auto& request : m_bench.service().takeRequests())
        ids.insert(request.header("apns-id"));
    EXPECT_EQ(ids.size(), 3);
}

// Each refused attempt must leave the service untouched. A valid push sent after the refused
// ones is the barrier: once every reply is in, anything posted before it has been recorded too.
TEST_F(ApnsClientTest, RefusedAttemptsSendNothingAndLogOnce)
{
    const TextMessagePushPayload text(
        k_serverId, 42, QStringLiteral("A"), QStringLiteral("b"), 1, 2);
    const VoIpPushPayload call(k_serverId, 42, QStringLiteral("C"), 7, 12);
    const QString hostileToken = QStringLiteral("../../v1/projects/x/messages:send?token=1");
    struct Case
    {
        const char* name;
        std::function<void()> attempt;
        QtMsgType type;
        QString text;
    };
    const QList<Case> cases {
        { "no APNs credential, alert",
            [&] {
                m_bench.setCredentials(QByteArray(), k_fcmAccessToken);
                m_client->send(text, iosContext());
            },
            QtWarningMsg,
            QStringLiteral("APNs access token is empty, cannot send push notification") },
        { "no APNs credential, VoIP",
            [&] {
                m_bench.setCredentials(QByteArray(), k_fcmAccessToken);
                m_client->send(call, iosContext());
            },
            QtWarningMsg,
            QStringLiteral("APNs access token is empty, cannot send push notification") },
        { "no device token",
            [&] { m_client->send(text, iosContext(k_payloadKey, true, QString())); }, QtCriticalMsg,
            QStringLiteral("Empty clientDeviceToken") },
        { "no VoIP token",
            [&] { m_client->send(call, iosContext(k_payloadKey, true, k_deviceToken, QString())); },
            QtCriticalMsg, QStringLiteral("Empty voIpDeviceToken") },
        { "device token that is not hex",
            [&] { m_client->send(text, iosContext(k_payloadKey, true, hostileToken)); },
            QtCriticalMsg, QStringLiteral("not hexadecimal") },
        { "VoIP token that is not hex",
            [&] {
                m_client->send(call, iosContext(k_payloadKey, true, k_deviceToken, hostileToken));
            },
            QtCriticalMsg, QStringLiteral("not hexadecimal") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.attempt();
        EXPECT_EQ(log.count(c.type, c.text), 1) << log.texts().join('\n').toStdString();
        EXPECT_FALSE(log.contains(hostileToken));
        m_bench.setCredentials(k_apnsAccessToken, k_fcmAccessToken);
        const auto barrier = m_bench.takeOneAfter([&] { m_client->send(text, iosContext()); });
        EXPECT_EQ(barrier.path, QStringLiteral("/3/device/") + k_deviceToken);
    }
}

TEST_F(ApnsClientTest, RefusalByTheServiceGivesOneWarningWithItsReasonAndNoToken)
{
    const QByteArray reason = R"({"reason":"BadDeviceToken"})";
    m_bench.service().setResponse(
        QStringLiteral("POST"), QStringLiteral("/3/device/*"), 400, reason);
    LogCapture log;
    m_client->send(
        TestPushPayload(k_serverId, 42, QStringLiteral("Test"), QStringLiteral("x")), iosContext());
    ASSERT_TRUE(test_support::waitUntil([&] {
        return log.count(QtWarningMsg, QStringLiteral("Cannot send push notification:")) > 0;
    }));
    ASSERT_TRUE(m_bench.service().waitForRequests(1));
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Cannot send push notification:")), 1);
    EXPECT_TRUE(log.contains(QString::fromLatin1(reason))) << log.texts().join('\n').toStdString();
    EXPECT_FALSE(log.contains(k_deviceToken)) << log.texts().join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("<device token of size 32>")))
        << log.texts().join('\n').toStdString();
    EXPECT_FALSE(log.contains(QString::fromLatin1(k_apnsAccessToken)));
}

TEST(ApnsClientUntrustedTest, AnUntrustedServiceCertificateGivesTheCriticalLogAndNoDelivery)
{
    PushClientBench bench;
    ASSERT_TRUE(bench.service().startUntrusted()) << bench.service().error().toStdString();
    PushClientBench::pointClientsAt(bench.service());
    auto* client = new ApnsClient(bench.manager(), bench.owner());
    LogCapture log;
    client->send(
        TestPushPayload(k_serverId, 42, QStringLiteral("Test"), QStringLiteral("x")), iosContext());
    ASSERT_TRUE(test_support::waitUntil([&] {
        return log.count(QtWarningMsg, QStringLiteral("Cannot send push notification:")) > 0;
    }));
    EXPECT_GE(log.count(QtCriticalMsg, QStringLiteral("{QSslError[error=")), 1)
        << log.texts().join('\n').toStdString();
    EXPECT_FALSE(log.contains(k_deviceToken)) << log.texts().join('\n').toStdString();
    EXPECT_TRUE(bench.service().takeRequests().isEmpty());
}

TEST(ApnsDeviceTokenTest, OnlyHexTokensAreAccepted)
{
    const QList<QPair<QString, bool>> cases {
        { QStringLiteral("0123456789abcdefABCDEF"), true }, { QString(), false },
        { QStringLiteral("abc/def"), false }, { QStringLiteral("abc?x=1"), false },
        { QStringLiteral("abc def"), false }, { QStringLiteral("abc%2F"), false },
        { QStringLiteral("abcg"), false },
        { QStringLiteral("\u0661\u0662"), false }, // digits of another script
    };
    for (const auto& [token, accepted] : cases)
        EXPECT_EQ(ApnsClient::isHexDeviceToken(token), accepted) << token.toStdString();
}

} // namespace
