#pragma once

#include "push_notification_sender/src/PushDeliveryContext.h"

#include <QObject>
#include <QtGlobal>

class Engine;
class TextMessage;

/// The one door through which the server asks for a push notification to a mobile device. Each
/// call concerns the one session that the context describes; the sender applies the server-wide
/// push switches and routes by platform. Nothing is returned and no failure reaches the caller:
/// refusals of the push services are logged. Main thread only; every call returns at once.
class PushNotificationSender : public QObject
{
    Q_OBJECT

public:
    /// The implementation; the caller owns it through `parent`. `engine` is not owned and must
    /// outlive the sender.
    static PushNotificationSender* createImpl(Engine* engine, QObject* parent);

    /// Queued for about five seconds and dropped when the recipient reads the message meanwhile.
    virtual void sendTextMessagePushNotification(
        const TextMessage& textMessage, const PushDeliveryContext& context)
        = 0;
    /// The nudging user first, the room second.
    virtual void sendNudgePushNotification(
        qint64 senderUserId, qint64 roomId, const PushDeliveryContext& context)
        = 0;
    /// The room first, the calling user second (the reverse of the nudge).
    virtual void sendVoIpPushNotification(
        qint64 roomId, qint64 callerUserId, const PushDeliveryContext& context)
        = 0;
    virtual void sendTestPushNotification(const PushDeliveryContext& context) = 0;

protected:
    explicit PushNotificationSender(QObject* parent);
};
