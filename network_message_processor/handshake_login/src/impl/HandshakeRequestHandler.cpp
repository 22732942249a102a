/*
 * Notes the client's protocol version on its connection and answers with what this server
 * supports. The version is stored before it is compared, so the connection keeps it even when the
 * answer carries an error.
 */
#include "network_message_processor/handshake_login/src/impl/HandshakeRequestHandler.h"

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "foundation/misc/src/HostPort.h"
#include "server/src/OrlimoServer.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QString>

namespace network_message_processor_impl {

using namespace client_server_protocol;

HandshakeRequestHandler::HandshakeRequestHandler(const HandshakeRequest& request)
    : m_request(request)
{ }

Response* HandshakeRequestHandler::handle()
{
    const qint32 clientVersion = m_request.clientProtocolVersion();
    // The connection may be gone by now; the answer is built all the same.
    if (TcpConnection* connection = findRequesterConnection()) {
        connection->setClientProtocolVersion(clientVersion);
    }
    ResponseError error;
    // The match must be exact: a client with version 20 is told that the server expects "from 21
    // to 21".
    if (clientVersion != ProtocolVersion) {
        error = ResponseError(QStringLiteral("Unsupported protocol version provided by client: ")
            + QString::number(clientVersion)
            + QStringLiteral("; while server expects protocol version from ")
            + QString::number(ProtocolVersion) + QStringLiteral(" to ")
            + QString::number(ProtocolVersion));
    }
    // The version is passed twice because it is both the lowest and the highest one supported.
    return new HandshakeResponse(m_request.requestId(), error, ProtocolVersion, ProtocolVersion,
        HostPort(), server()->engine()->serverPropertyEngine()->serverId(),
        NetworkMessageType::all());
}

} // namespace network_message_processor_impl
