#include "push_token_provider/src/push_token/PushTokenServerReply.h"

#include "push_token_provider/src/push_token/PushTokenJsonUtil.h"

PushTokenServerReply::PushTokenServerReply() = default;

void PushTokenServerReply::setPushTokenServerError(
    const PushTokenServerError& error, const QString& details)
{
    m_pushTokenServerError = error;
    m_pushTokenServerErrorDetails = details;
}

PushTokenServerReply PushTokenServerReply::fromJson(const QByteArray& json)
{
    PushTokenServerReply reply;
    // Text that is not JSON is already logged by the reader; the default reply stands for it.
    PushTokenJsonUtil::fromJson(json, &reply);
    return reply;
}

QJsonObject PushTokenServerReply::toJsonObject() const
{
    return PushTokenJsonUtil::toJsonObject(*this);
}

QByteArray PushTokenServerReply::toJson() const { return PushTokenJsonUtil::toJson(*this); }
