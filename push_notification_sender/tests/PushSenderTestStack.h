#pragma once

// The push sender over the real engine on a temporary database, talking to the loopback push
// service: the push-token service, the iOS device route and the Android send route all point at
// one PushServiceFixture whose certificate the process trusts. Helpers make users, rooms and
// messages through the engine and read what a push carried, decrypting its readable part.

#include "engine/src/Engine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/tests/EngineTestStack.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/ClientType.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/PushNotificationSender.h"
#include "push_notification_sender/src/PushTokenServiceSettings.h"
#include "push_notification_sender/src/impl/PushNotificationSenderImpl.h"
#include "push_notification_sender/src/impl/PushTokenManager.h"
#include "push_notification_sender/src/impl/TextMessagePushQueue.h"
#include "push_notification_sender/tests/PushClientBench.h"
#include "test_support/src/PushServiceFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace push_sender_test {

inline const QByteArray kServerId = QByteArrayLiteral("server-1");
/// 32 bytes: the session's payload key.
inline const QByteArray kKey = QByteArrayLiteral("0123456789abcdef0123456789abcdef");

inline ServerPushNotificationOptions pushOptions(bool android, bool iOS, bool customAndroid = false,
    const CustomPushOptionsForAndroid& custom = CustomPushOptionsForAndroid())
{
    return ServerPushNotificationOptions(
        android, iOS, customAndroid, false, custom, CustomPushOptionsForIOS());
}

/// The readable part of a push, decrypted as the device does.
inline QJsonObject decrypt(const QString& text, const QByteArray& key = kKey)
{
    return QJsonDocument::fromJson(push_client_test::decryptWithPython(text, key)).object();
}

inline QJsonObject bodyJson(const test_support::PushServiceFixture::Request& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

/// The request's path without its query.
inline QString barePath(const test_support::PushServiceFixture::Request& request)
{
    return request.path.section(QLatin1Char('?'), 0, 0);
}

inline const QString kPushTokensPath = QStringLiteral("/pushtoken/api/v1/push_tokens");

class PushSenderTestStack : public ::testing::Test
{
protected:
    /// The push options in force before the sender is made.
    virtual ServerPushNotificationOptions initialOptions() const { return pushOptions(true, true); }

    void SetUp() override
    {
        ASSERT_TRUE(m_service.start()) << m_service.error().toStdString();
        m_service.trustCaCertificate();
        PushTokenServiceSettings::setBaseUrl(QUrl(m_service.baseUrl()));
        push_client_test::PushClientBench::pointClientsAt(m_service);
        setOptions(initialOptions());
        m_sender.reset(PushNotificationSender::createImpl(engine(), nullptr));
        m_impl = static_cast<push_notification_sender_impl::PushNotificationSenderImpl*>(
            m_sender.get());
    }

    void TearDown() override
    {
        m_sender.reset();
        m_service.stop();
    }

    Engine* engine() const { return m_stack.engine(); }
    push_notification_sender_impl::PushTokenManager* tokenManager() const
    {
        return m_impl->pushTokenManager();
    }
    push_notification_sender_impl::TextMessagePushQueue* queue() const
    {
        return m_impl->textMessagePushQueue();
    }
    void setOptions(const ServerPushNotificationOptions& options)
    {
        engine()->serverPropertyEngine()->setServerPushNotificationOptions(options);
    }

    /// Waits for the first fetch of the credentials and forgets its request.
    bool waitForCredentials()
    {
        const bool fetched = test_support::waitUntil(
            [&] {
                const PushTokens& tokens = tokenManager()->pushTokens();
                return !tokens.apnsPushToken().accessToken().isEmpty()
                    && !tokens.fcmPushToken().accessToken().isEmpty();
            },
            10000);
        m_service.takeRequests();
        return fetched;
    }

    qint64 addUser(const QString& userName, const QString& nickname = QString())
    {
        const qint64 userId = engine()->userEngine()->nextUserId();
        UserProperties properties;
        properties.setNickname(nickname);
        engine()->userEngine()->createUser(
            User(userId, userName, QString(), UserStatus::Active, false, properties, 1000, 1000));
        return userId;
    }

    qint64 addRoom(const QList<qint64>& memberIds)
    {
        const qint64 roomId = engine()->roomEngine()->nextRoomId();
        QList<UserToRoomRelation> relations;
        for (const qint64 userId : memberIds)
            relations.append(UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
        engine()->roomEngine()->createRoom(
            Room(roomId, RoomType::Public, QStringLiteral("room %1").arg(roomId), RoomProperties(),
                10, 20),
            UserToRoomRelationSet(relations));
        return roomId;
    }

    TextMessage addTextMessage(qint64 userId, qint64 roomId, const QString& text)
    {
        const qint64 textMessageId = engine()->textMessageEngine()->nextTextMessageId();
        engine()->textMessageEngine()->createTextMessage(
            TextMessage(textMessageId, userId, roomId, 0, TextMessageType::Regular,
                TextMarkupType::TextPlain, text, TextMessageProperties(), 5000, 5001));
        return engine()->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
    }

    static PushDeliveryContext context(ClientType clientType, qint64 recipientUserId,
        const QString& deviceToken, const QString& voIpDeviceToken = QStringLiteral("fedcba98"))
    {
        return PushDeliveryContext(
            kServerId, recipientUserId, clientType, deviceToken, voIpDeviceToken, false, kKey);
    }

    /// The requests made before a test push to an iOS and to an Android device (of the enabled
    /// platforms), which go last, once these and `expectedCount` others have arrived: the
    /// barriers make sure that a request that should not have been made had its chance to
    /// arrive.
    QList<test_support::PushServiceFixture::Request> requestsUpToBarrier(int expectedCount = 0)
    {
        using Request = test_support::PushServiceFixture::Request;
        const ServerPushNotificationOptions options
            = engine()->serverPropertyEngine()->serverPushNotificationOptions();
        const qsizetype barrierCount = int(options.isPushNotificationsEnabledForIOS())
            + int(options.isPushNotificationsEnabledForAndroid());
        m_sender->sendTestPushNotification(context(ClientType::iOS, 1, QStringLiteral("0000ba77")));
        m_sender->sendTestPushNotification(
            context(ClientType::Android, 1, QStringLiteral("fcm-barrier")));
        const auto isBarrier = [](const Request& request) {
            return request.path == QStringLiteral("/3/device/0000ba77")
                || bodyJson(request)[QStringLiteral("message")]
                       .toObject()[QStringLiteral("token")]
                       .toString()
                == QStringLiteral("fcm-barrier");
        };
        QList<Request> requests;
        EXPECT_TRUE(test_support::waitUntil(
            [&] {
                requests += m_service.takeRequests();
                const qsizetype barriers
                    = std::count_if(requests.begin(), requests.end(), isBarrier);
                return barriers == barrierCount && requests.size() - barriers >= expectedCount;
            },
            10000));
        requests.removeIf(isBarrier);
        return requests;
    }

    engine_test::EngineTestStack m_stack;
    test_support::PushServiceFixture m_service;
    std::unique_ptr<PushNotificationSender> m_sender;
    push_notification_sender_impl::PushNotificationSenderImpl* m_impl = nullptr;
};

} // namespace push_sender_test
