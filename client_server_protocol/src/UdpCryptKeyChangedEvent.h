#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

#include <QByteArray>

namespace client_server_protocol {

/// Hands a client the key that now encrypts its user session's UDP audio datagrams.
class UdpCryptKeyChangedEvent : public NetworkMessage
{
public:
    /// The null event.
    UdpCryptKeyChangedEvent();
    explicit UdpCryptKeyChangedEvent(const QByteArray& udpCryptKey);

    ArgList toArgs() const override;
    /// Logs "Wrong args:" and gives the null event when element 0 is not a ByteArray.
    static UdpCryptKeyChangedEvent fromArgs(const ArgList& args);
    /// Shows the key's length only.
    QString toString() const override;

    const QByteArray& udpCryptKey() const { return m_udpCryptKey; }

private:
    QByteArray m_udpCryptKey;
};

} // namespace client_server_protocol
