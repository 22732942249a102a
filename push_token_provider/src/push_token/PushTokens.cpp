#include "push_token_provider/src/push_token/PushTokens.h"

#include "foundation/prime/src/ToStringHelper.h"

PushTokens::PushTokens() = default;

PushTokens::PushTokens(const PushToken& apnsPushToken, const PushToken& fcmPushToken)
    : m_apnsPushToken(apnsPushToken)
    , m_fcmPushToken(fcmPushToken)
{ }

bool PushTokens::operator==(const PushTokens& other) const
{
    return m_apnsPushToken == other.m_apnsPushToken && m_fcmPushToken == other.m_fcmPushToken;
}

QString PushTokens::toString() const
{
    ToStringHelper helper(QStringLiteral("PushTokens"), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("m_apnsPushToken.toString()"), m_apnsPushToken.toString());
    helper.append(QStringLiteral("m_fcmPushToken.toString()"), m_fcmPushToken.toString());
    return helper.toString();
}
