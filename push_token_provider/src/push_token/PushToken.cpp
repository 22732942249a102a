/*
 * Implements construction, comparison and the log form of a push token value.
 */
#include "push_token_provider/src/push_token/PushToken.h"

#include "foundation/prime/src/ToStringHelper.h"

PushToken::PushToken()
    : m_isNull(true)
{ }

PushToken::PushToken(const QByteArray& accessToken, const QDateTime& expiresAt)
    : m_isNull(false)
    , m_accessToken(accessToken)
    , m_expiresAt(expiresAt)
{ }

// The null flag takes part, so the null token differs from one built with an empty access token
// and an invalid expiry time.
bool PushToken::operator==(const PushToken& other) const
{
    return m_isNull == other.m_isNull && m_accessToken == other.m_accessToken
        && m_expiresAt == other.m_expiresAt;
}

QString PushToken::toString() const
{
    ToStringHelper helper(QStringLiteral("PushToken"), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    // Logs the length only, because whoever holds the token can use it.
    helper.append(QStringLiteral("m_accessToken.size()"), qint64(m_accessToken.size()));
    helper.append(QStringLiteral("m_expiresAt.toString()"), m_expiresAt.toString());
    return helper.toString();
}
