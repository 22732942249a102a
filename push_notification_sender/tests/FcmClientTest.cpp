#include "push_notification_sender/tests/PushClientBench.h"

#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/impl/FcmClient.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <functional>

using namespace push_client_test;
using push_notification_sender_impl::FcmClient;
using test_support::LogCapture;
using test_support::PushServiceFixture;

namespace {

const QString k_fcmToken = QStringLiteral("fcm:registration-token_with-Other/chars");
const QString k_fcmCallToken = QStringLiteral("fcm:call-token");

PushDeliveryContext androidContext(const QByteArray& key = k_payloadKey,
    const QString& deviceToken = k_fcmToken, const QString& voIpToken = k_fcmCallToken)
{
    return PushDeliveryContext(
        k_serverId, 42, ClientType::Android, deviceToken, voIpToken, true, key);
}

ServerPushNotificationOptions customAndroidOptions(const QString& projectId)
{
    return ServerPushNotificationOptions(false, false, true, false,
        CustomPushOptionsForAndroid(projectId, QStringLiteral("app"), QStringLiteral("api"),
            QStringLiteral("key-id"), QString(), QStringLiteral("svc@example.org"),
            QStringLiteral("https://127.0.0.1/token")),
        CustomPushOptionsForIOS());
}

class FcmClientTest : public ::testing::Test
{
protected:
    explicit FcmClientTest(
        const ServerPushNotificationOptions& options = PushClientBench::pushesOff())
        : m_bench(options)
    { }

    void SetUp() override { ASSERT_TRUE(m_bench.startService()); }

    PushClientBench m_bench;
    FcmClient* m_client = new FcmClient(m_bench.manager(), m_bench.owner());
};

TEST_F(FcmClientTest, TextMessagePushIsADataMessageToTheDefaultProject)
{
    const TextMessagePushPayload payload(k_serverId, 42, QStringLiteral("Alice Example"),
        QStringLiteral("Lunch at noon?"), 12, 3456);
    LogCapture log;
    const auto request = m_bench.takeOneAfter([&] { m_client->send(payload, androidContext()); });

    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.path,
        QStringLiteral("/v1/projects/") + k_defaultProjectId + QStringLiteral("/messages:send"));
    EXPECT_EQ(request.header("content-type"), "application/json; UTF-8");
    EXPECT_EQ(request.header("authorization"), "Bearer " + k_fcmAccessToken);

    const QJsonObject body = jsonObject(request.body);
    EXPECT_EQ(body.keys(), QStringList { QStringLiteral("message") });
    const QJsonObject message = body.value(QStringLiteral("message")).toObject();
    EXPECT_EQ(message.value(QStringLiteral("token")).toString(), k_fcmToken);
    EXPECT_EQ(message.value(QStringLiteral("android")).toObject(),
        (QJsonObject { { QStringLiteral("priority"), "high" } }));
    EXPECT_FALSE(message.contains(QStringLiteral("notification")));
    QJsonObject data = message.value(QStringLiteral("data")).toObject();
    const QString encrypted = data.take(QStringLiteral("orlimo.message")).toString();
    QJsonObject expectedData = payload.nonsensitiveDataToJson();
    expectedData.insert(QStringLiteral("channel_id"), QStringLiteral("default"));
    expectedData.insert(QStringLiteral("sound"), QStringLiteral("default"));
    EXPECT_EQ(data, expectedData);
    for (auto it = data.begin(); it != data.end(); ++it)
        EXPECT_TRUE(it.value().isString()) << it.key().toStdString();
    EXPECT_FALSE(request.body.contains("Lunch"));

    // The encrypted part is the full payload with the channel added.
    QJsonObject full = payload.toJson();
    full.insert(QStringLiteral("channel_id"), QStringLiteral("default"));
    EXPECT_EQ(decryptWithPython(encrypted, k_payloadKey), compact(full));

    ASSERT_TRUE(m_bench.waitForRepliesFinished());
    EXPECT_TRUE(log.texts(QtWarningMsg).isEmpty()) << log.texts().join('\n').toStdString();
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty()) << log.texts().join('\n').toStdString();
}

TEST_F(FcmClientTest, DataKindsCarryTheirChannelAndSound)
{
    struct Case
    {
        AlertKind kind;
        QString channel;
        QString sound;
    };
    const QList<Case> cases {
        { AlertKind::Test, QStringLiteral("default"), QStringLiteral("default") },
        { AlertKind::TextMessage, QStringLiteral("default"), QStringLiteral("default") },
        { AlertKind::Nudge, QStringLiteral("nudge"), QStringLiteral("nudge.wav") },
    };
    for (const Case& c : cases) {
        for (const QByteArray& key : { k_payloadKey, QByteArray() }) {
            SCOPED_TRACE(std::string(alertKindName(c.kind))
                + (key.isEmpty() ? " without key" : " with key"));
            const auto request
                = m_bench.takeOneAfter([&] { sendAlert(m_client, c.kind, androidContext(key)); });
            const QJsonObject data = jsonObject(request.body)
                                         .value(QStringLiteral("message"))
                                         .toObject()
                                         .value(QStringLiteral("data"))
                                         .toObject();
            EXPECT_EQ(data.value(QStringLiteral("channel_id")).toString(), c.channel);
            EXPECT_EQ(data.value(QStringLiteral("sound")).toString(), c.sound);
            EXPECT_EQ(data.contains(QStringLiteral("orlimo.message")), !key.isEmpty());
            if (!key.isEmpty()) {
                const QJsonObject full = jsonObject(decryptWithPython(
                    data.value(QStringLiteral("orlimo.message")).toString(), key));
                EXPECT_EQ(full.value(QStringLiteral("channel_id")).toString(), c.channel);
            }
        }
    }
}

TEST_F(FcmClientTest, CallPushHasNoChannelOrSoundAndNamesTheCallerOnlyWhenKnown)
{
    for (const QString& callerName : { QStringLiteral("Carol Caller"), QString() }) {
        SCOPED_TRACE(callerName.toStdString());
        const VoIpPushPayload payload(k_serverId, 42, callerName, 7, 12);
        const auto request
            = m_bench.takeOneAfter([&] { m_client->send(payload, androidContext()); });
        const QJsonObject message
            = jsonObject(request.body).value(QStringLiteral("message")).toObject();
        EXPECT_EQ(message.value(QStringLiteral("token")).toString(), k_fcmCallToken);
        EXPECT_EQ(message.value(QStringLiteral("android")).toObject(),
            (QJsonObject { { QStringLiteral("priority"), "high" } }));
        QJsonObject data = message.value(QStringLiteral("data")).toObject();
        const QString call = data.take(QStringLiteral("orlimo.call")).toString();
        EXPECT_EQ(data, payload.nonsensitiveDataToJson());
        QJsonObject expectedCall { { QStringLiteral("serverId"),
                                       "00a1b2c3d4e5f60718293a4b5c6d7e8f" },
            { QStringLiteral("callerUserId"), "7" }, { QStringLiteral("calleeUserId"), "42" },
            { QStringLiteral("roomId"), "12" } };
        if (!callerName.isEmpty())
            expectedCall.insert(QStringLiteral("callerUserName"), callerName);
        EXPECT_EQ(decryptWithPython(call, k_payloadKey), compact(expectedCall));
    }

    const VoIpPushPayload payload(k_serverId, 42, QStringLiteral("Carol"), 7, 12);
    const auto request
        = m_bench.takeOneAfter([&] { m_client->send(payload, androidContext(QByteArray())); });
    EXPECT_EQ(jsonObject(request.body)
                  .value(QStringLiteral("message"))
                  .toObject()
                  .value(QStringLiteral("data"))
                  .toObject(),
        payload.nonsensitiveDataToJson());
}

TEST_F(FcmClientTest, RefusedAttemptsSendNothingAndLogOnce)
{
    const TextMessagePushPayload text(
        k_serverId, 42, QStringLiteral("A"), QStringLiteral("b"), 1, 2);
    const VoIpPushPayload call(k_serverId, 42, QStringLiteral("C"), 7, 12);
    struct Case
    {
        const char* name;
        std::function<void()> attempt;
        QtMsgType type;
        QString text;
    };
    const QList<Case> cases {
        { "no FCM credential",
            [&] {
                m_bench.setCredentials(k_apnsAccessToken, QByteArray());
                m_client->send(text, androidContext());
            },
            QtWarningMsg,
            QStringLiteral("FCM access token is empty, cannot send push notification") },
        { "no FCM credential, call",
            [&] {
                m_bench.setCredentials(k_apnsAccessToken, QByteArray());
                m_client->send(call, androidContext());
            },
            QtWarningMsg,
            QStringLiteral("FCM access token is empty, cannot send push notification") },
        { "no device token", [&] { m_client->send(text, androidContext(k_payloadKey, QString())); },
            QtCriticalMsg, QStringLiteral("Empty clientDeviceToken") },
        { "no call token",
            [&] { m_client->send(call, androidContext(k_payloadKey, k_fcmToken, QString())); },
            QtCriticalMsg, QStringLiteral("Empty voIpDeviceToken") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.attempt();
        EXPECT_EQ(log.count(c.type, c.text), 1) << log.texts().join('\n').toStdString();
        m_bench.setCredentials(k_apnsAccessToken, k_fcmAccessToken);
        // The barrier: a push sent after the refused one has arrived, alone.
        const auto barrier = m_bench.takeOneAfter([&] { m_client->send(text, androidContext()); });
        EXPECT_EQ(jsonObject(barrier.body)
                      .value(QStringLiteral("message"))
                      .toObject()
                      .value(QStringLiteral("token"))
                      .toString(),
            k_fcmToken);
    }
}

TEST_F(FcmClientTest, RefusalByTheServiceGivesOneWarningWithItsAnswer)
{
    const QByteArray answer = R"({"error":{"code":404,"status":"NOT_FOUND"}})";
    m_bench.service().setResponse(
        QStringLiteral("POST"), QStringLiteral("/v1/projects/*"), 404, answer);
    LogCapture log;
    m_client->send(TestPushPayload(k_serverId, 42, QStringLiteral("Test"), QStringLiteral("x")),
        androidContext());
    ASSERT_TRUE(m_bench.service().waitForRequests(1));
    ASSERT_TRUE(m_bench.waitForRepliesFinished());
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Cannot send push notification:")), 1)
        << log.texts().join('\n').toStdString();
    EXPECT_TRUE(log.contains(QString::fromLatin1(answer))) << log.texts().join('\n').toStdString();
    EXPECT_FALSE(log.contains(QString::fromLatin1(k_fcmAccessToken)));
}

class FcmCustomProjectTest : public FcmClientTest
{
protected:
    FcmCustomProjectTest()
        : FcmClientTest(customAndroidOptions(QStringLiteral("own-project")))
    { }
};

TEST_F(FcmCustomProjectTest, TheServersOwnProjectIsNamedInTheUrl)
{
    EXPECT_EQ(m_client->composeRequestUrl(),
        m_bench.service().baseUrl() + QStringLiteral("/v1/projects/own-project/messages:send"));
    const auto request = m_bench.takeOneAfter([&] {
        m_client->send(TestPushPayload(k_serverId, 42, QStringLiteral("Test"), QStringLiteral("x")),
            androidContext());
    });
    EXPECT_EQ(request.path, QStringLiteral("/v1/projects/own-project/messages:send"));
}

class FcmCustomProjectWithoutIdTest : public FcmClientTest
{
protected:
    FcmCustomProjectWithoutIdTest()
        : FcmClientTest(customAndroidOptions(QString()))
    { }
};

TEST_F(FcmCustomProjectWithoutIdTest, AnEmptyProjectIdIsCriticalAndThePushFails)
{
    {
        LogCapture log;
        EXPECT_EQ(m_client->composeRequestUrl(), QString());
        EXPECT_EQ(
            log.criticalCount(QStringLiteral("Empty projectId in CustomPushOptionsForAndroid")), 1);
    }
    LogCapture log;
    m_client->send(TestPushPayload(k_serverId, 42, QStringLiteral("Test"), QStringLiteral("x")),
        androidContext());
    ASSERT_TRUE(test_support::waitUntil([&] {
        return log.count(QtWarningMsg, QStringLiteral("Cannot send push notification:")) > 0;
    }));
    EXPECT_EQ(
        log.criticalCount(QStringLiteral("Empty projectId in CustomPushOptionsForAndroid")), 1);
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Cannot send push notification:")), 1);
    EXPECT_TRUE(m_bench.service().takeRequests().isEmpty());
}

} // namespace
