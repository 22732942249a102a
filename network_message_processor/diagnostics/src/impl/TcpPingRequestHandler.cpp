/*
 * Echoes the client's timestamp together with the server's, then files the reported round trip
 * under the session bound to the connection. The answer is built first and returned on every path,
 * so a missing connection or session costs the measurement but not the reply.
 */
#include "network_message_processor/diagnostics/src/impl/TcpPingRequestHandler.h"

#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QDateTime>

namespace network_message_processor_impl {

using namespace client_server_protocol;

TcpPingRequestHandler::TcpPingRequestHandler(const TcpPingRequest& request)
    : m_request(request)
{ }

Response* TcpPingRequestHandler::handle()
{
    // The server time is taken before the lookups, which keeps their duration out of it.
    auto* response = new TcpPingResponse(m_request.requestId(),
        m_request.clientTimestampUtcInMillis(), QDateTime::currentMSecsSinceEpoch());
    const TcpConnection* connection = findRequesterConnection();
    if (!connection || connection->userSessionId().isEmpty()) {
        return response;
    }
    const QByteArray& userSessionId = connection->userSessionId();
    if (UserSession* session
        = server()->userSessionPool()->findUserSessionByUserSessionId(userSessionId)) {
        // The current round trip is unknown until this answer arrives, hence the value for the
        // probe before it.
        session->pingStats().appendRoundTripTimeInMillis(m_request.previousRoundTripTimeInMillis());
    } else {
        // The id is the session's whole credential: its size tells enough to follow the case.
        qCritical().noquote() << QStringLiteral("UserSession not found by userSessionId=<%1 bytes>")
                                     .arg(userSessionId.size());
    }
    return response;
}

} // namespace network_message_processor_impl
