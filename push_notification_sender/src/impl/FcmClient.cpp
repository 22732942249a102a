/*
 * Turns typed payloads into FCM messages. The typed send() overloads pick a channel and a sound,
 * the next one adds the encrypted copy, and the last merges everything into the data of one
 * message; a call push builds its message directly from the VoIP token. Both paths meet in
 * postRequest(), which needs an access token before it composes the project's URL and passes the
 * request to the shared poster. The address and the default project are process-wide settings,
 * read at each request, while custom project options come from the engine.
 */
#include "push_notification_sender/src/impl/FcmClient.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "foundation/prime/src/StringUtil.h"
#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/PushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/impl/JsonEncryptor.h"
#include "push_notification_sender/src/impl/PushCallObject.h"
#include "push_notification_sender/src/impl/PushRequestPoster.h"
#include "push_notification_sender/src/impl/PushTokenManager.h"

#include <QJsonObject>
#include <QNetworkRequest>

namespace push_notification_sender_impl {

namespace {

struct FcmSettings
{
    QUrl baseUrl;
    QString defaultProjectId;
};

FcmSettings& settings()
{
    static FcmSettings value;
    return value;
}

// High priority asks FCM to deliver at once, even to a dozing device; normal priority may be held
// back, which would make a call push useless.
QJsonObject androidOptions()
{
    return QJsonObject { { QStringLiteral("priority"), QStringLiteral("high") } };
}

} // namespace

// As in the APNs client, a missing parent is replaced by this object; clients made under one
// parent ask for the same poster.
FcmClient::FcmClient(PushTokenManager* manager, QObject* parent)
    : QObject(parent)
    , m_pushTokenManager(manager)
    , m_requestPoster(PushRequestPoster::sharedBy(parent ? parent : this))
{ }

QUrl FcmClient::baseUrl() { return settings().baseUrl; }

void FcmClient::setBaseUrl(const QUrl& baseUrl) { settings().baseUrl = baseUrl; }

QString FcmClient::defaultProjectId() { return settings().defaultProjectId; }

void FcmClient::setDefaultProjectId(const QString& projectId)
{
    settings().defaultProjectId = projectId;
}

void FcmClient::send(const TestPushPayload& payload, const PushDeliveryContext& context)
{
    send(static_cast<const PushPayload&>(payload), context, QStringLiteral("default"),
        QStringLiteral("default"));
}

void FcmClient::send(const TextMessagePushPayload& payload, const PushDeliveryContext& context)
{
    send(static_cast<const PushPayload&>(payload), context, QStringLiteral("default"),
        QStringLiteral("default"));
}

// The nudge has its own channel beside its own sound, because from Android 8 on the sound of a
// notification belongs to its channel.
void FcmClient::send(const NudgePushPayload& payload, const PushDeliveryContext& context)
{
    send(static_cast<const PushPayload&>(payload), context, QStringLiteral("nudge"),
        QStringLiteral("nudge.wav"));
}

void FcmClient::send(const VoIpPushPayload& payload, const PushDeliveryContext& context)
{
    if (context.voIpDeviceToken().isEmpty()) {
        qCritical() << "Empty voIpDeviceToken";
        return;
    }
    QJsonObject data = payload.nonsensitiveDataToJson();
    // The call entry has its own name, "orlimo.call", and depends on the key; the clear data is
    // sent either way.
    if (!context.encryptionKey().isEmpty()) {
        data.insert(QStringLiteral("orlimo.call"),
            JsonEncryptor::encryptPayload(
                pushCallObject(payload, CallerName::IncludedWhenKnown), context.encryptionKey()));
    }
    // Unlike the other pushes, a call carries no "channel_id" or "sound" in its data, and it is
    // addressed to the VoIP token.
    const QJsonObject message {
        { QStringLiteral("token"), context.voIpDeviceToken() },
        { QStringLiteral("data"), data },
        { QStringLiteral("android"), androidOptions() },
    };
    postRequest(QJsonObject { { QStringLiteral("message"), message } });
}

void FcmClient::send(const PushPayload& payload, const PushDeliveryContext& context,
    const QString& channelId, const QString& sound)
{
    QJsonObject data = payload.nonsensitiveDataToJson();
    if (!context.encryptionKey().isEmpty()) {
        QJsonObject full = payload.toJson();
        // The channel is added to a copy of the full object before encryption, so that it is also
        // inside the encrypted part; the clear "channel_id" is set separately in the next
        // overload.
        full.insert(QStringLiteral("channel_id"), channelId);
        data.insert(QStringLiteral("orlimo.message"),
            JsonEncryptor::encryptPayload(full, context.encryptionKey()));
    }
    send(data, context, channelId, sound);
}

void FcmClient::send(const QJsonObject& data, const PushDeliveryContext& context,
    const QString& channelId, const QString& sound)
{
    if (context.clientDeviceToken().isEmpty()) {
        qCritical() << "Empty clientDeviceToken";
        return;
    }
    QJsonObject dataObject {
        { QStringLiteral("channel_id"), channelId },
        { QStringLiteral("sound"), sound },
    };
    // The payload's entries are inserted last and replace equal names: a payload with its own
    // "sound" key would override the sound chosen by the typed overload.
    for (auto it = data.begin(); it != data.end(); ++it)
        dataObject.insert(it.key(), it.value());
    const QJsonObject message {
        { QStringLiteral("token"), context.clientDeviceToken() },
        { QStringLiteral("data"), dataObject },
        { QStringLiteral("android"), androidOptions() },
    };
    postRequest(QJsonObject { { QStringLiteral("message"), message } });
}

QString FcmClient::composeRequestUrl() const
{
    // The options are fetched at each call, so a switch between the custom and the default project
    // applies from the next push.
    const ServerPushNotificationOptions options
        = m_pushTokenManager->engine()->serverPropertyEngine()->serverPushNotificationOptions();
    QString projectId;
    if (options.isUseCustomPushOptionsForAndroid()) {
        projectId = options.customPushOptionsForAndroid().projectId();
        // With custom options in use, an empty project id does not fall back to the default
        // project.
        if (projectId.isEmpty()) {
            qCritical() << "Empty projectId in CustomPushOptionsForAndroid";
            return {};
        }
    } else {
        projectId = defaultProjectId();
    }
    // The base loses its trailing slashes before the path is added: for project "demo" the result
    // ends in "/v1/projects/demo/messages:send", with one slash after the port.
    return StringUtil::trimmedRight(baseUrl().toString(QUrl::FullyEncoded), QStringLiteral("/"))
        + QStringLiteral("/v1/projects/") + projectId + QStringLiteral("/messages:send");
}

void FcmClient::postRequest(const QJsonObject& json)
{
    // Checked before the URL is composed, so without a credential the project options are not even
    // read and only this warning is logged.
    const QByteArray accessToken = m_pushTokenManager->pushTokens().fcmPushToken().accessToken();
    if (accessToken.isEmpty()) {
        qWarning() << "FCM access token is empty, cannot send push notification";
        return;
    }
    QNetworkRequest request { QUrl(composeRequestUrl()) };
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; UTF-8"));
    request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + accessToken);
    m_requestPoster->post(request, json);
}

} // namespace push_notification_sender_impl
