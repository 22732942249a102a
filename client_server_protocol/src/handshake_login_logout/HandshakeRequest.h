#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

#include "foundation/misc/src/HostPort.h"

namespace client_server_protocol {

/// The first message of a connection: the client's protocol version, the server address as the
/// client knows it and the message types the client understands (0x7F00 among them when it
/// accepts compressed frames).
class HandshakeRequest : public Request
{
public:
    HandshakeRequest();
    HandshakeRequest(int requestId, int clientProtocolVersion, const HostPort& orlimoServerHostPort,
        const FlatSet<short>& networkMessageTypesSupportedByClient);

    ArgList toArgs() const override;
    /// The host-port pair and, after it, the type list are optional; a failure logs the
    /// reader's error text.
    static HandshakeRequest fromArgs(const ArgList& args);
    QString toString() const override;

    /// Whether frames sent on this connection after this handshake may be compressed.
    bool isCompressionSupportedByClient() const;

    qint32 clientProtocolVersion() const { return m_clientProtocolVersion; }
    const HostPort& orlimoServerHostPort() const { return m_orlimoServerHostPort; }
    const FlatSet<short>& networkMessageTypesSupportedByClient() const
    {
        return m_networkMessageTypesSupportedByClient;
    }

private:
    qint32 m_clientProtocolVersion;
    HostPort m_orlimoServerHostPort;
    FlatSet<short> m_networkMessageTypesSupportedByClient;
};

} // namespace client_server_protocol
