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

/// Sends pushes to Android devices through the HTTP v1 interface of Firebase Cloud Messaging
/// with the FCM credential of the token manager. Every push is a data message without a
/// notification block; the readable content travels only encrypted under the session's payload
/// key. The project is the server's own (custom Android push options) or the default one.
/// Nothing is returned; refusals are logged by the request poster. Main thread only.
///
/// The settings are process-wide, set at start-up from the server configuration before the
/// first push; none has a built-in value.
class FcmClient : public QObject
{
public:
    /// `manager` is not owned; it also gives the engine. The request poster is the one shared
    /// under `parent`.
    FcmClient(PushTokenManager* manager, QObject* parent);

    /// Scheme, host and port of the FCM HTTP v1 endpoint.
    static QUrl baseUrl();
    static void setBaseUrl(const QUrl& baseUrl);
    /// The project of the client application, used without custom Android push options.
    static QString defaultProjectId();
    static void setDefaultProjectId(const QString& projectId);

    void send(const TestPushPayload& payload, const PushDeliveryContext& context);
    void send(const TextMessagePushPayload& payload, const PushDeliveryContext& context);
    void send(const NudgePushPayload& payload, const PushDeliveryContext& context);
    void send(const VoIpPushPayload& payload, const PushDeliveryContext& context);

    /// The data push: the payload's non-sensitive keys in the clear, the full payload with
    /// "channel_id" encrypted under "orlimo.message" when the session has a key.
    void send(const PushPayload& payload, const PushDeliveryContext& context,
        const QString& channelId, const QString& sound);
    /// Wraps `data` with the channel and the sound into the message for the device token.
    void send(const QJsonObject& data, const PushDeliveryContext& context, const QString& channelId,
        const QString& sound);

    /// The send URL of the project in use; empty (after a critical log) when the custom
    /// Android options are in use without a project id.
    QString composeRequestUrl() const;
    void postRequest(const QJsonObject& json);

private:
    PushTokenManager* m_pushTokenManager;
    PushRequestPoster* m_requestPoster;
};

} // namespace push_notification_sender_impl
