/*
 * Turns typed payloads into APNs requests. An alert passes through three send() overloads: the
 * typed one picks text and sound, the next adds the encrypted copy, the last builds the envelope.
 * A VoIP push builds its body in its own overload. Both paths end in postRequest(), which checks
 * the credential and the device token, picks the endpoint and hands the request to the shared
 * poster. The addresses and the application id sit in one process-wide static that is read at each
 * push.
 */
#include "push_notification_sender/src/impl/ApnsClient.h"

#include "foundation/prime/src/StringUtil.h"
#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/PushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"
#include "push_notification_sender/src/PushDeliveryContext.h"
#include "push_notification_sender/src/impl/JsonEncryptor.h"
#include "push_notification_sender/src/impl/PushCallObject.h"
#include "push_notification_sender/src/impl/PushRequestPoster.h"
#include "push_notification_sender/src/impl/PushTokenManager.h"

#include <QHttp2Configuration>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUuid>

namespace push_notification_sender_impl {

namespace {

struct ApnsSettings
{
    QString applicationId;
    QUrl productionBaseUrl;
    QUrl developmentBaseUrl;
};

ApnsSettings& settings()
{
    static ApnsSettings value;
    return value;
}

// Trailing slashes go because the caller appends a path that starts with one; a base ending in "/"
// would otherwise give "//3/device/".
QString baseUrlText(const QUrl& url)
{
    return StringUtil::trimmedRight(url.toString(QUrl::FullyEncoded), QStringLiteral("/"));
}

} // namespace

// Without a parent the client itself is the object passed to sharedBy(), so the poster is then not
// shared with the other client.
ApnsClient::ApnsClient(PushTokenManager* manager, QObject* parent)
    : QObject(parent)
    , m_pushTokenManager(manager)
    , m_requestPoster(PushRequestPoster::sharedBy(parent ? parent : this))
{ }

QString ApnsClient::applicationId() { return settings().applicationId; }

void ApnsClient::setApplicationId(const QString& applicationId)
{
    settings().applicationId = applicationId;
}

QUrl ApnsClient::productionBaseUrl() { return settings().productionBaseUrl; }

void ApnsClient::setProductionBaseUrl(const QUrl& baseUrl)
{
    settings().productionBaseUrl = baseUrl;
}

QUrl ApnsClient::developmentBaseUrl() { return settings().developmentBaseUrl; }

void ApnsClient::setDevelopmentBaseUrl(const QUrl& baseUrl)
{
    settings().developmentBaseUrl = baseUrl;
}

void ApnsClient::send(const TestPushPayload& payload, const PushDeliveryContext& context)
{
    send(static_cast<const PushPayload&>(payload), context, TestPushPayload::defaultBody(),
        QStringLiteral("default"));
}

// The alert text is the payload class's default body, not the message: the push service can read
// the alert, so the real text belongs in the encrypted copy.
void ApnsClient::send(const TextMessagePushPayload& payload, const PushDeliveryContext& context)
{
    send(static_cast<const PushPayload&>(payload), context, TextMessagePushPayload::defaultBody(),
        QStringLiteral("default"));
}

void ApnsClient::send(const NudgePushPayload& payload, const PushDeliveryContext& context)
{
    send(static_cast<const PushPayload&>(payload), context, NudgePushPayload::defaultBody(),
        QStringLiteral("nudge.wav"));
}

void ApnsClient::send(const VoIpPushPayload& payload, const PushDeliveryContext& context)
{
    // There is no fallback to the alert token: a session without a VoIP token gets no call push.
    if (context.voIpDeviceToken().isEmpty()) {
        qCritical() << "Empty voIpDeviceToken";
        return;
    }
    QJsonObject data = payload.nonsensitiveDataToJson();
    // Without a payload key the push still goes out, with the clear keys alone. The caller's name
    // is omitted from the call object here, whereas the FCM client includes it when known.
    if (!context.encryptionKey().isEmpty()) {
        data.insert(QStringLiteral("orlimo.call"),
            JsonEncryptor::encryptPayload(
                pushCallObject(payload, CallerName::Omitted), context.encryptionKey()));
    }
    // A VoIP push has no "aps" dictionary: the data alone is the body.
    postRequest(QStringLiteral("voip"), applicationId() + QStringLiteral(".voip"),
        context.voIpDeviceToken(), data, context.useProductionApns());
}

void ApnsClient::send(const PushPayload& payload, const PushDeliveryContext& context,
    const QString& body, const QString& sound)
{
    QJsonObject data = payload.nonsensitiveDataToJson();
    if (!context.encryptionKey().isEmpty()) {
        // The clear keys stay outside and appear again within the encrypted object only as far as
        // toJson() contains them; the device needs the session's key to read this entry.
        data.insert(QStringLiteral("orlimo.message"),
            JsonEncryptor::encryptPayload(payload.toJson(), context.encryptionKey()));
    }
    send(data, context, body, sound);
}

void ApnsClient::send(const QJsonObject& data, const PushDeliveryContext& context,
    const QString& body, const QString& sound)
{
    if (context.clientDeviceToken().isEmpty()) {
        qCritical() << "Empty clientDeviceToken";
        return;
    }
    const QJsonObject alert {
        { QStringLiteral("title"), QStringLiteral("Orlimo") },
        { QStringLiteral("body"), body },
    };
    const QJsonObject aps {
        { QStringLiteral("alert"), alert },
        { QStringLiteral("sound"), sound },
        // Lets the app on the device rewrite the notification with the decrypted texts.
        { QStringLiteral("mutable-content"), 1 },
    };
    QJsonObject envelope { { QStringLiteral("aps"), aps } };
    // The payload's keys become siblings of "aps". insert() replaces an existing entry, so a
    // payload must not use "aps" as a key of its own.
    for (auto it = data.begin(); it != data.end(); ++it)
        envelope.insert(it.key(), it.value());
    postRequest(QStringLiteral("alert"), applicationId(), context.clientDeviceToken(), envelope,
        context.useProductionApns());
}

void ApnsClient::postRequest(const QString& pushType, const QString& topic,
    const QString& deviceToken, const QJsonObject& json, bool useProduction)
{
    // Read from the manager for each push and not kept, so a renewed credential is used from the
    // next request on.
    const QByteArray accessToken = m_pushTokenManager->pushTokens().apnsPushToken().accessToken();
    if (accessToken.isEmpty()) {
        qWarning() << "APNs access token is empty, cannot send push notification";
        return;
    }
    // This must come before the URL is built, since the token is appended to the path unescaped.
    // "12aF" passes; "12/3" or "12?x" would change the path or add a query and is refused.
    if (!isHexDeviceToken(deviceToken)) {
        qCritical() << "Refusing an APNs device token that is not hexadecimal, size:"
                    << deviceToken.size();
        return;
    }
    // A device token is valid only in the APNs environment that issued it, so the choice comes
    // from the session and not from a server-wide setting.
    const QUrl baseUrl = useProduction ? productionBaseUrl() : developmentBaseUrl();
    QNetworkRequest request(
        QUrl(baseUrlText(baseUrl) + QStringLiteral("/3/device/") + deviceToken));
    // APNs accepts provider requests over HTTP/2 only, so this must stay enabled.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    request.setHttp2Configuration(QHttp2Configuration());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("authorization", QByteArrayLiteral("bearer ") + accessToken);
    // A new id for each request, in the plain 36-character form that APNs expects; with Qt's
    // braces it would be 38.
    request.setRawHeader("apns-id", QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    request.setRawHeader("apns-push-type", pushType.toUtf8());
    // Deliver once, do not store.
    request.setRawHeader("apns-expiration", QByteArrayLiteral("0"));
    // Deliver at once.
    request.setRawHeader("apns-priority", QByteArrayLiteral("10"));
    // Type and topic must agree: "alert" goes with the bare application id, "voip" with the id
    // plus ".voip". Both come from the caller as a pair, so change them together.
    request.setRawHeader("apns-topic", topic.toUtf8());
    m_requestPoster->post(request, json);
}

bool ApnsClient::isHexDeviceToken(const QString& deviceToken)
{
    if (deviceToken.isEmpty())
        return false;
    for (const QChar c : deviceToken) {
        // Compared by code unit against the ASCII ranges, because QChar::isDigit() would also
        // accept decimal digits of other scripts.
        const char16_t u = c.unicode();
        const bool hex
            = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

} // namespace push_notification_sender_impl
