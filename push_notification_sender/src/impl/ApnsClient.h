#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class NudgePushPayload;
class PushDeliveryContext;
class PushPayload;
class QJsonObject;
class TestPushPayload;
class TextMessagePushPayload;
class VoIpPushPayload;

namespace push_notification_sender_impl {

class PushRequestPoster;
class PushTokenManager;

/// Sends pushes to iOS devices through the HTTP/2 provider interface of the Apple Push
/// Notification service with the APNs credential of the token manager: alert pushes (test, text
/// message, nudge) with a fixed visible title and text, and VoIP pushes for incoming calls. The
/// readable content travels only encrypted under the session's payload key. Nothing is
/// returned; refusals are logged by the request poster. Main thread only.
///
/// The settings are process-wide, set at start-up from the server configuration before the
/// first push; none has a built-in value.
class ApnsClient : public QObject
{
public:
    /// `manager` is not owned. The request poster is the one shared under `parent`.
    ApnsClient(PushTokenManager* manager, QObject* parent);

    /// The bundle identifier of the iOS application: the topic of alert pushes, and with
    /// ".voip" appended of VoIP pushes.
    static QString applicationId();
    static void setApplicationId(const QString& applicationId);
    /// Scheme, host and port of the APNs production endpoint.
    static QUrl productionBaseUrl();
    static void setProductionBaseUrl(const QUrl& baseUrl);
    /// Scheme, host and port of the APNs development (sandbox) endpoint.
    static QUrl developmentBaseUrl();
    static void setDevelopmentBaseUrl(const QUrl& baseUrl);

    void send(const TestPushPayload& payload, const PushDeliveryContext& context);
    void send(const TextMessagePushPayload& payload, const PushDeliveryContext& context);
    void send(const NudgePushPayload& payload, const PushDeliveryContext& context);
    void send(const VoIpPushPayload& payload, const PushDeliveryContext& context);

    /// The alert push: the payload's non-sensitive keys in the clear, the full payload
    /// encrypted under "orlimo.message" when the session has a key.
    void send(const PushPayload& payload, const PushDeliveryContext& context, const QString& body,
        const QString& sound);
    /// Wraps `data` into the APNs envelope beside "aps" and posts it to the device token.
    void send(const QJsonObject& data, const PushDeliveryContext& context, const QString& body,
        const QString& sound);
    /// Refuses (critical log, by size) a device token that is not hexadecimal, so that a
    /// client-set token can never steer the path or query of a request with the credential.
    void postRequest(const QString& pushType, const QString& topic, const QString& deviceToken,
        const QJsonObject& json, bool useProduction);

    /// Non-empty and only the digits 0-9, a-f and A-F.
    static bool isHexDeviceToken(const QString& deviceToken);

private:
    PushTokenManager* m_pushTokenManager;
    PushRequestPoster* m_requestPoster;
};

} // namespace push_notification_sender_impl
