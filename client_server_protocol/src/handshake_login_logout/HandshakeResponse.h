#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "serialization/src/FlatSet.h"

#include "foundation/misc/src/HostPort.h"

namespace client_server_protocol {

/// The answer to a handshake: the accepted protocol versions, an optional redirect address, the
/// server id and the message types the server understands.
class HandshakeResponse : public Response
{
public:
    HandshakeResponse();
    HandshakeResponse(int requestId, const ResponseError& error, short minProtocolVersion,
        short maxProtocolVersion, const HostPort& redirectHostPort, const QByteArray& serverId,
        const FlatSet<short>& networkMessageTypesSupportedByServer);
    /// Versions 0, the null redirect address, no server id and no types.
    HandshakeResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static HandshakeResponse fromArgs(const ArgList& args);
    QString toString() const override;

    qint16 minProtocolVersionSupportedByServer() const
    {
        return m_minProtocolVersionSupportedByServer;
    }
    qint16 maxProtocolVersionSupportedByServer() const
    {
        return m_maxProtocolVersionSupportedByServer;
    }
    const HostPort& redirectHostPort() const { return m_redirectHostPort; }
    const QByteArray& serverId() const { return m_serverId; }
    const FlatSet<short>& networkMessageTypesSupportedByServer() const
    {
        return m_networkMessageTypesSupportedByServer;
    }

private:
    qint16 m_minProtocolVersionSupportedByServer;
    qint16 m_maxProtocolVersionSupportedByServer;
    HostPort m_redirectHostPort;
    QByteArray m_serverId;
    FlatSet<short> m_networkMessageTypesSupportedByServer;
};

} // namespace client_server_protocol
