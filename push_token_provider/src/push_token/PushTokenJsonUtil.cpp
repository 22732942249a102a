/*
 * Converts push token server replies between JSON and value objects. Reading is lenient: only a
 * syntax error fails, while absent or wrongly typed members fall back to null tokens or default
 * values. Writing mirrors this by leaving out null tokens and the no-error state, so an absent
 * member and a null value stand for each other. Each direction descends from the reply through the
 * token pair to a single token.
 */
#include "push_token_provider/src/push_token/PushTokenJsonUtil.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QTimeZone>

#include <cmath>

namespace {

// Reading and writing share these keys, so changing one alters both the accepted and the produced
// format.
const QString kTokens = QStringLiteral("tokens");
const QString kApns = QStringLiteral("apns");
const QString kFcm = QStringLiteral("fcm");
const QString kAccessToken = QStringLiteral("access_token");
const QString kExpirationTime = QStringLiteral("expiration_time");
const QString kServerError = QStringLiteral("server_error");
const QString kCode = QStringLiteral("code");
const QString kDetails = QStringLiteral("details");

// A number or a string of decimal digits; anything else, and a number beyond 64 bits, is 0.
qint64 toInt64(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().toLongLong(&ok);
        return ok ? number : 0;
    }
    if (value.isDouble()) {
        // A result of 0 is ambiguous: the value is zero or is not a whole number. Both cases fall
        // through to the truncation, where 0 stays 0 and 1.5 becomes 1.
        const qint64 integer = value.toInteger(0);
        if (integer != 0)
            return integer;
        // A fraction or an exponent form: truncated, as long as it fits.
        const double number = std::trunc(value.toDouble());
        // The limits lie just inside the 64-bit range, about 9.22e18, because casting a double
        // outside it is undefined behaviour. A value such as 1e30 thus ends as 0.
        if (number >= -9.2e18 && number <= 9.2e18)
            return qint64(number);
    }
    return 0;
}

// Only an object with members counts; anything else reads as absent.
QJsonObject memberObject(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isObject() ? value.toObject() : QJsonObject();
}

} // namespace

// Returns false only for malformed JSON and then leaves the reply untouched. Well-formed JSON
// without known members returns true with a default reply.
bool PushTokenJsonUtil::fromJson(const QByteArray& json, PushTokenServerReply* reply)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCritical().noquote() << "Invalid json" << parseError.errorString();
        return false;
    }
    // A root that is not an object, such as an array, gives an empty object here and so reads as a
    // reply with no members.
    const QJsonObject object = document.object();
    *reply = PushTokenServerReply();
    // Tokens and the server error are read independently, so one reply can carry both.
    const PushTokens pushTokens = getPushTokens(object);
    if (!pushTokens.isNull())
        reply->setPushTokens(pushTokens);
    PushTokenServerError error;
    QString details;
    // Writes its outputs only when the error member is present; otherwise the default-constructed
    // error and empty details remain.
    getPushTokenServerError(object, &error, &details);
    if (error != PushTokenServerError::NoError)
        reply->setPushTokenServerError(error, details);
    return true;
}

PushTokens PushTokenJsonUtil::getPushTokens(const QJsonObject& object)
{
    const QJsonObject tokens = memberObject(object, kTokens);
    if (tokens.isEmpty())
        return PushTokens();
    const PushToken fcm = getPushToken(kFcm, tokens);
    const PushToken apns = getPushToken(kApns, tokens);
    // The constructor takes the APNs token first, the reverse of the reading order above; both
    // have the same type, so a swap would compile.
    return PushTokens(apns, fcm);
}

PushToken PushTokenJsonUtil::getPushToken(const QString& key, const QJsonObject& object)
{
    const QJsonObject token = memberObject(object, key);
    if (token.isEmpty())
        return PushToken();
    // A missing or non-string value becomes an empty access token, yet the result is not null,
    // because the enclosing object had members.
    const QByteArray accessToken = token.value(kAccessToken).toString().toUtf8();
    // The expiry time is in seconds since the epoch, as a number or a digit string. A missing one
    // reads as 0, which is 1970-01-01 00:00 UTC, a moment long past.
    const qint64 expiresAt = toInt64(token.value(kExpirationTime));
    return PushToken(accessToken, QDateTime::fromSecsSinceEpoch(expiresAt, QTimeZone::utc()));
}

void PushTokenJsonUtil::getPushTokenServerError(
    const QJsonObject& object, PushTokenServerError* error, QString* details)
{
    // When the member is absent or empty, neither output is touched, so the caller must initialise
    // both. Unlike the expiry time, the code must be a JSON number: the string "3" reads as 0.
    const QJsonObject serverError = memberObject(object, kServerError);
    if (serverError.isEmpty())
        return;
    *error = PushTokenServerError::fromInt(serverError.value(kCode).toInt(0));
    *details = serverError.value(kDetails).toString();
}

QJsonObject PushTokenJsonUtil::toJsonObject(const PushToken& pushToken)
{
    QJsonObject object;
    object.insert(kAccessToken, QString::fromUtf8(pushToken.accessToken()));
    // Written as a JSON number of seconds, one of the two forms that toInt64() accepts.
    object.insert(kExpirationTime, pushToken.expiresAt().toSecsSinceEpoch());
    return object;
}

// A null token is left out rather than written as an empty object; getPushToken() turns the absent
// key back into a null token.
QJsonObject PushTokenJsonUtil::toJsonObject(const PushTokens& pushTokens)
{
    QJsonObject object;
    if (!pushTokens.apnsPushToken().isNull())
        object.insert(kApns, toJsonObject(pushTokens.apnsPushToken()));
    if (!pushTokens.fcmPushToken().isNull())
        object.insert(kFcm, toJsonObject(pushTokens.fcmPushToken()));
    return object;
}

QJsonObject PushTokenJsonUtil::toJsonObject(
    const PushTokenServerError& error, const QString& details)
{
    QJsonObject object;
    object.insert(kCode, int(error.value()));
    object.insert(kDetails, details);
    return object;
}

// A reply with null tokens and no error becomes an empty object, which fromJson() accepts.
QJsonObject PushTokenJsonUtil::toJsonObject(const PushTokenServerReply& reply)
{
    QJsonObject object;
    if (!reply.pushTokens().isNull())
        object.insert(kTokens, toJsonObject(reply.pushTokens()));
    if (reply.pushTokenServerError() != PushTokenServerError::NoError) {
        object.insert(kServerError,
            toJsonObject(reply.pushTokenServerError(), reply.pushTokenServerErrorDetails()));
    }
    return object;
}

QByteArray PushTokenJsonUtil::toJson(const PushTokenServerReply& reply)
{
    return QJsonDocument(toJsonObject(reply)).toJson(QJsonDocument::Indented);
}
