#pragma once

// What the client tests share: the engine over a fresh database, a credentials manager holding
// chosen credentials, and the loopback push service whose certificate the process trusts. The
// clients' settings point at that service.

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/impl/ApnsClient.h"
#include "push_notification_sender/src/impl/FcmClient.h"
#include "push_notification_sender/src/impl/PushRequestPoster.h"
#include "push_notification_sender/src/impl/PushTokenManager.h"
#include "push_token_provider/src/push_token/PushToken.h"
#include "push_token_provider/src/push_token/PushTokens.h"
#include "test_support/src/Printers.h"
#include "test_support/src/PushServiceFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace push_client_test {

inline const QByteArray k_apnsAccessToken = QByteArrayLiteral("apns-access-token-0123");
inline const QByteArray k_fcmAccessToken = QByteArrayLiteral("fcm-access-token-4567");
inline const QString k_applicationId = QStringLiteral("org.example.messenger");
inline const QString k_defaultProjectId = QStringLiteral("default-project");
inline const QByteArray k_serverId = QByteArray::fromHex("00a1b2c3d4e5f60718293a4b5c6d7e8f");
inline const QByteArray k_payloadKey
    = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
inline const QString k_deviceToken = QStringLiteral("0123456789abcdef0123456789ABCDEF");
inline const QString k_voIpToken = QStringLiteral("fedcba9876543210fedcba9876543210");

/// Reverses the encrypted text of a push as the device does, with the cryptography package of
/// Debian's python, so that the check does not share the code under test: the Base64 of a
/// 16-byte IV followed by AES-256-CTR ciphertext. Returns the plaintext; empty on failure.
inline QByteArray decryptWithPython(const QString& text, const QByteArray& key)
{
    static const char* const script = R"(
import base64, sys
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
key = bytes.fromhex(sys.argv[1])
data = base64.b64decode(sys.stdin.read(), validate=True)
decryptor = Cipher(algorithms.AES(key), modes.CTR(data[:16])).decryptor()
sys.stdout.buffer.write(decryptor.update(data[16:]) + decryptor.finalize())
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(script), QString::fromLatin1(key.toHex()) });
    python.write(text.toLatin1());
    python.closeWriteChannel();
    // Nothing in the test runs while this short-lived tool works.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python could not decrypt: "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

inline QJsonObject jsonObject(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << body.toStdString();
    return document.object();
}

inline QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// The three kinds of push that show a notification, sent through either client.
enum class AlertKind { Test, TextMessage, Nudge };

inline const char* alertKindName(AlertKind kind)
{
    switch (kind) {
    case AlertKind::Test:
        return "test";
    case AlertKind::TextMessage:
        return "text message";
    case AlertKind::Nudge:
        return "nudge";
    }
    return "?";
}

template <typename Client>
void sendAlert(Client* client, AlertKind kind, const PushDeliveryContext& context)
{
    switch (kind) {
    case AlertKind::Test:
        client->send(TestPushPayload(k_serverId, 42, QStringLiteral("Test"),
                         QStringLiteral("Test Push Notification")),
            context);
        break;
    case AlertKind::TextMessage:
        client->send(TextMessagePushPayload(
                         k_serverId, 42, QStringLiteral("Bob"), QStringLiteral("hi"), 5, 6),
            context);
        break;
    case AlertKind::Nudge:
        client->send(NudgePushPayload(k_serverId, 42, QStringLiteral("Bob"),
                         QStringLiteral("Bob is nudging you"), 12, 7),
            context);
        break;
    }
}

class PushClientBench
{
public:
    /// Both platforms off: the clients do not look at the switches, and the manager then starts
    /// no fetch of its own that would replace the credentials a test sets.
    static ServerPushNotificationOptions pushesOff()
    {
        return ServerPushNotificationOptions(
            false, false, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS());
    }

    /// The push options are in force before the manager exists.
    explicit PushClientBench(const ServerPushNotificationOptions& options = pushesOff())
    {
        m_stack.engine()->serverPropertyEngine()->setServerPushNotificationOptions(options);
        engine_test::EngineTestStack::endPass();
        m_manager = new push_notification_sender_impl::PushTokenManager(m_stack.engine(), &m_owner);
        setCredentials(k_apnsAccessToken, k_fcmAccessToken);
    }

    /// Starts the service with the program's trusted test certificate and points the clients'
    /// settings at it.
    bool startService()
    {
        if (!m_service.start()) {
            ADD_FAILURE() << m_service.error().toStdString();
            return false;
        }
        m_service.trustCaCertificate();
        pointClientsAt(m_service);
        return true;
    }

    static void pointClientsAt(const test_support::PushServiceFixture& service)
    {
        using namespace push_notification_sender_impl;
        ApnsClient::setApplicationId(k_applicationId);
        ApnsClient::setProductionBaseUrl(QUrl(service.baseUrl()));
        ApnsClient::setDevelopmentBaseUrl(QUrl(service.baseUrl()));
        FcmClient::setBaseUrl(QUrl(service.baseUrl()));
        FcmClient::setDefaultProjectId(k_defaultProjectId);
    }

    void setCredentials(const QByteArray& apns, const QByteArray& fcm)
    {
        const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(3600);
        m_manager->setPushTokens(PushTokens(apns.isEmpty() ? PushToken() : PushToken(apns, expiry),
            fcm.isEmpty() ? PushToken() : PushToken(fcm, expiry)));
    }

    /// Spins the event loop until the clients' poster holds no unfinished reply: their
    /// answers have been handled (and logged, where they are logged at all).
    bool waitForRepliesFinished()
    {
        auto* poster = push_notification_sender_impl::PushRequestPoster::sharedBy(&m_owner);
        return test_support::waitUntil(
            [poster] { return poster->findChildren<QNetworkReply*>().isEmpty(); });
    }

    /// Runs `send` and returns the one request that it made the service receive. Every request
    /// posted before has been answered, and so recorded, by then: there was no other.
    test_support::PushServiceFixture::Request takeOneAfter(const std::function<void()>& send)
    {
        send();
        EXPECT_TRUE(m_service.waitForRequests(1));
        EXPECT_TRUE(waitForRepliesFinished());
        const QList<test_support::PushServiceFixture::Request> requests = m_service.takeRequests();
        EXPECT_EQ(requests.size(), 1);
        return requests.value(0);
    }

    Engine* engine() const { return m_stack.engine(); }
    push_notification_sender_impl::PushTokenManager* manager() const { return m_manager; }
    test_support::PushServiceFixture& service() { return m_service; }
    /// The common parent of the clients, as the routing client is in the server.
    QObject* owner() { return &m_owner; }

private:
    engine_test::EngineTestStack m_stack;
    QObject m_owner;
    push_notification_sender_impl::PushTokenManager* m_manager = nullptr;
    test_support::PushServiceFixture m_service;
};

} // namespace push_client_test
