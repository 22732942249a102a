/*
 * Holds one session's description as given and renders it as text, with the address in dotted
 * form.
 */
#include "model/sessions_health/src/UserSessionInfo.h"

#include "foundation/misc/src/IpV4Address.h"
#include "foundation/prime/src/ToStringHelper.h"

// The arguments are not checked: even an empty hash gives an info that is not null.
UserSessionInfo::UserSessionInfo(const QByteArray& userSessionIdHash,
    qint64 userSessionCreatedUtcInMillis, quint32 clientIpV4Address, qint8 clientType)
    : m_isNull(false)
    , m_userSessionIdHash(userSessionIdHash)
    , m_userSessionCreatedUtcInMillis(userSessionCreatedUtcInMillis)
    , m_clientIpV4Address(clientIpV4Address)
    , m_clientType(clientType)
{ }

QString UserSessionInfo::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_userSessionIdHash"), m_userSessionIdHash);
    helper.append(
        QStringLiteral("m_userSessionCreatedUtcInMillis"), m_userSessionCreatedUtcInMillis);
    // Stored as a number with the first octet in the high byte, so it is converted here to be
    // readable.
    helper.append(QStringLiteral("m_clientIpV4Address"),
        IpV4Address::toDotSeparatedString(m_clientIpV4Address));
    helper.append(QStringLiteral("m_clientType"), m_clientType);
    return helper.toString();
}
