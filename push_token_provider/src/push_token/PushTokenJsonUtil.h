#pragma once

#include "push_token_provider/src/push_token/PushTokenServerError.h"
#include "push_token_provider/src/push_token/PushTokenServerReply.h"
#include "push_token_provider/src/push_token/PushTokens.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

/// Reads and writes the push-token service's reply JSON. Reading is lenient: a part that is
/// missing or of the wrong JSON type reads as its default; only text that is not JSON fails.
class PushTokenJsonUtil
{
public:
    PushTokenJsonUtil() = delete;

    /// False (logged critical, reply untouched) only for text that is not JSON; otherwise the
    /// reply is reset and filled from what the text holds.
    static bool fromJson(const QByteArray& json, PushTokenServerReply* reply);

    static PushTokens getPushTokens(const QJsonObject& object);
    static PushToken getPushToken(const QString& key, const QJsonObject& object);
    /// Leaves the outputs unchanged when the object has no "server_error" object.
    static void getPushTokenServerError(
        const QJsonObject& object, PushTokenServerError* error, QString* details);

    static QJsonObject toJsonObject(const PushToken& pushToken);
    static QJsonObject toJsonObject(const PushTokens& pushTokens);
    static QJsonObject toJsonObject(const PushTokenServerError& error, const QString& details);
    static QJsonObject toJsonObject(const PushTokenServerReply& reply);
    /// Indented JSON text.
    static QByteArray toJson(const PushTokenServerReply& reply);
};
