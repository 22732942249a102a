#pragma once

#include "push_notification_sender/src/PushNotificationSender.h"

class Engine;

namespace push_notification_sender_impl {

class PushNotificationClient;
class PushTokenManager;
class TextMessagePushQueue;

/// Builds the payload of each kind of notification and routes it: text messages through the
/// delayed queue, nudges, calls and test pushes at once. Every operation does nothing while the
/// server has pushes disabled for both platforms.
class PushNotificationSenderImpl : public PushNotificationSender
{
public:
    PushNotificationSenderImpl(Engine* engine, QObject* parent);

    void sendTextMessagePushNotification(
        const TextMessage& textMessage, const PushDeliveryContext& context) override;
    void sendNudgePushNotification(
        qint64 senderUserId, qint64 roomId, const PushDeliveryContext& context) override;
    void sendVoIpPushNotification(
        qint64 roomId, qint64 callerUserId, const PushDeliveryContext& context) override;
    void sendTestPushNotification(const PushDeliveryContext& context) override;

    PushTokenManager* pushTokenManager() const { return m_pushTokenManager; }
    PushNotificationClient* pushNotificationClient() const { return m_pushNotificationClient; }
    TextMessagePushQueue* textMessagePushQueue() const { return m_textMessagePushQueue; }

    /// The notification text of a message: its plain-text form cut to 256 UTF-16 code units, then
    /// with the stored user tags turned into user names.
    static QString textMessageBody(Engine* engine, const TextMessage& textMessage);

private:
    bool isPushNotificationsEnabled() const;

    Engine* m_engine;
    PushTokenManager* m_pushTokenManager;
    PushNotificationClient* m_pushNotificationClient;
    TextMessagePushQueue* m_textMessagePushQueue;
};

} // namespace push_notification_sender_impl
