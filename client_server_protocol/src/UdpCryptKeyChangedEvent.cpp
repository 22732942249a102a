/*
 * Carries the key as element 0 of the args. The texts made here keep the key itself out:
 * toString() gives its size, and fromArgs() masks the element that it could not read as a key.
 */
#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

UdpCryptKeyChangedEvent::UdpCryptKeyChangedEvent()
    : NetworkMessage(NetworkMessageType::UdpCryptKeyChangedEvent, true)
{ }

UdpCryptKeyChangedEvent::UdpCryptKeyChangedEvent(const QByteArray& udpCryptKey)
    : NetworkMessage(NetworkMessageType::UdpCryptKeyChangedEvent, false)
    , m_udpCryptKey(udpCryptKey)
{ }

ArgList UdpCryptKeyChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_udpCryptKey);
    return args;
}

UdpCryptKeyChangedEvent UdpCryptKeyChangedEvent::fromArgs(const ArgList& args)
{
    QByteArray udpCryptKey;
    if (!args.getByteArray(0, &udpCryptKey)) {
        // Whatever stands where the key belongs is not shown.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 0 });
        // Callers must test isNull() before they use the key, because this event was given none.
        return UdpCryptKeyChangedEvent();
    }
    return UdpCryptKeyChangedEvent(udpCryptKey);
}

QString UdpCryptKeyChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // The size still shows a maintainer whether a key is present and how long it is.
    helper.append(QStringLiteral("m_udpCryptKey.size()"), QString::number(m_udpCryptKey.size()));
    return helper.toString();
}

} // namespace client_server_protocol
