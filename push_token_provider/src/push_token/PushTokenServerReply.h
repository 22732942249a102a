#pragma once

#include "push_token_provider/src/push_token/PushTokenServerError.h"
#include "push_token_provider/src/push_token/PushTokens.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

/// The push-token service's answer: the credentials it issued and an error, if any.
class PushTokenServerReply
{
public:
    /// Two null tokens, NoError, no details.
    PushTokenServerReply();

    const PushTokens& pushTokens() const { return m_pushTokens; }
    void setPushTokens(const PushTokens& pushTokens) { m_pushTokens = pushTokens; }
    const PushTokenServerError& pushTokenServerError() const { return m_pushTokenServerError; }
    const QString& pushTokenServerErrorDetails() const { return m_pushTokenServerErrorDetails; }
    void setPushTokenServerError(const PushTokenServerError& error, const QString& details);

    /// Text that is not JSON gives the default reply (logged critical).
    static PushTokenServerReply fromJson(const QByteArray& json);
    QJsonObject toJsonObject() const;
    QByteArray toJson() const;

private:
    PushTokens m_pushTokens;
    PushTokenServerError m_pushTokenServerError;
    QString m_pushTokenServerErrorDetails;
};
