/*
 * Hands each payload to the service client that matches the platform of the receiving session. The
 * public overloads share one template, which takes the platform from the delivery context and the
 * enabled state from the engine's server properties. Nothing is returned to the caller, whether
 * the push was passed on or dropped.
 */
#include "push_notification_sender/src/impl/PushNotificationClient.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/impl/ApnsClient.h"
#include "push_notification_sender/src/impl/FcmClient.h"
#include "push_notification_sender/src/impl/PushTokenManager.h"

namespace push_notification_sender_impl {

PushNotificationClient::PushNotificationClient(PushTokenManager* pushTokenManager, QObject* parent)
    : QObject(parent)
    , m_pushTokenManager(pushTokenManager)
    , m_apnsClient(new ApnsClient(pushTokenManager, this))
    , m_fcmClient(new FcmClient(pushTokenManager, this))
{ }

// Both platform branches are compiled for each payload type, so a new type needs an overload below
// and a matching send() in ApnsClient as well as FcmClient.
template <typename Payload>
void PushNotificationClient::route(const Payload& payload, const PushDeliveryContext& context)
{
    // Read at sending time: a queued text message must not reach a platform disabled meanwhile.
    const ServerPushNotificationOptions options
        = m_pushTokenManager->engine()->serverPropertyEngine()->serverPushNotificationOptions();
    switch (context.clientType().value()) {
    case ClientType::Android:
        // The platform's own switch has to be checked here, because the sender's earlier check
        // passes when either platform is on: with only iOS enabled, a push for an Android session
        // gets this far and stops.
        if (options.isPushNotificationsEnabledForAndroid())
            m_fcmClient->send(payload, context);
        break;
    case ClientType::iOS:
        if (options.isPushNotificationsEnabledForIOS())
            m_apnsClient->send(payload, context);
        break;
    default:
        break;
    }
}

void PushNotificationClient::send(
    const TestPushPayload& payload, const PushDeliveryContext& context)
{
    route(payload, context);
}

void PushNotificationClient::send(
    const TextMessagePushPayload& payload, const PushDeliveryContext& context)
{
    route(payload, context);
}

void PushNotificationClient::send(
    const VoIpPushPayload& payload, const PushDeliveryContext& context)
{
    route(payload, context);
}

void PushNotificationClient::send(
    const NudgePushPayload& payload, const PushDeliveryContext& context)
{
    route(payload, context);
}

} // namespace push_notification_sender_impl
