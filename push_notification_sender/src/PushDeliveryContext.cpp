/*
 * Copies one session's push parameters into a value object, compares two such values field by
 * field and renders one as log text. The header offers only const accessors, so a change of token
 * or key means assigning a whole new context.
 */
#include "push_notification_sender/src/PushDeliveryContext.h"

#include "foundation/prime/src/ToStringHelper.h"

PushDeliveryContext::PushDeliveryContext(const QByteArray& serverId, qint64 recipientUserId,
    const ClientType& clientType, const QString& clientDeviceToken, const QString& voIpDeviceToken,
    bool useProductionApns, const QByteArray& encryptionKey)
    : m_serverId(serverId)
    , m_recipientUserId(recipientUserId)
    , m_clientType(clientType)
    , m_clientDeviceToken(clientDeviceToken)
    , m_voIpDeviceToken(voIpDeviceToken)
    , m_useProductionApns(useProductionApns)
    , m_encryptionKey(encryptionKey)
{ }

// A field added to the class belongs here too: operator!= only negates this result, so contexts
// differing in a field left out would count as equal.
bool PushDeliveryContext::operator==(const PushDeliveryContext& other) const
{
    return m_serverId == other.m_serverId && m_recipientUserId == other.m_recipientUserId
        && m_clientType == other.m_clientType && m_clientDeviceToken == other.m_clientDeviceToken
        && m_voIpDeviceToken == other.m_voIpDeviceToken
        && m_useProductionApns == other.m_useProductionApns
        && m_encryptionKey == other.m_encryptionKey;
}

// Contexts that differ only in a token or key of equal length give the same text, so tell them
// apart with operator==, not by their log lines.
QString PushDeliveryContext::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_serverId"), m_serverId);
    helper.append(QStringLiteral("m_recipientUserId"), m_recipientUserId);
    helper.append(QStringLiteral("m_clientType.name()"), m_clientType.name());
    // The device tokens address one device through the push services: sizes only, like the key.
    helper.append(QStringLiteral("m_clientDeviceToken.size()"), m_clientDeviceToken.size());
    helper.append(QStringLiteral("m_voIpDeviceToken.size()"), m_voIpDeviceToken.size());
    helper.append(QStringLiteral("m_useProductionApns"), m_useProductionApns);
    helper.append(QStringLiteral("m_encryptionKey.size()"), m_encryptionKey.size());
    return helper.toString();
}
