#pragma once

#include <QObject>

class NudgePushPayload;
class PushDeliveryContext;
class TestPushPayload;
class TextMessagePushPayload;
class VoIpPushPayload;

namespace push_notification_sender_impl {

class ApnsClient;
class FcmClient;
class PushTokenManager;

/// Routes a push by the receiving session's platform: FCM for Android, APNs for iOS, each only
/// while the server has pushes enabled for that platform at the moment of sending; every other
/// platform silently gets nothing. Main thread only.
class PushNotificationClient : public QObject
{
public:
    /// `pushTokenManager` is not owned; it gives the clients their credentials and the engine.
    PushNotificationClient(PushTokenManager* pushTokenManager, QObject* parent);

    void send(const TestPushPayload& payload, const PushDeliveryContext& context);
    void send(const TextMessagePushPayload& payload, const PushDeliveryContext& context);
    void send(const VoIpPushPayload& payload, const PushDeliveryContext& context);
    void send(const NudgePushPayload& payload, const PushDeliveryContext& context);

private:
    template <typename Payload>
    void route(const Payload& payload, const PushDeliveryContext& context);

    PushTokenManager* m_pushTokenManager;
    ApnsClient* m_apnsClient;
    FcmClient* m_fcmClient;
};

} // namespace push_notification_sender_impl
