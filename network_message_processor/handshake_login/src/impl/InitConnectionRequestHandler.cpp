/*
 * Checks the session id a client presents against the session pool and, if it is known, stores it
 * on the requesting connection. Otherwise the connection is left as it was and the client is told
 * to log in.
 */
#include "network_message_processor/handshake_login/src/impl/InitConnectionRequestHandler.h"

#include "client_server_protocol/src/handshake_login_logout/InitConnectionResponse.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

InitConnectionRequestHandler::InitConnectionRequestHandler(const InitConnectionRequest& request)
    : m_request(request)
{ }

Response* InitConnectionRequestHandler::handle()
{
    const QByteArray& userSessionId = m_request.userSessionId();
    // The empty id is ruled out before the lookup, and gets the same answer as an unknown one.
    if (userSessionId.isEmpty()
        || !server()->userSessionPool()->findUserSessionByUserSessionId(userSessionId)) {
        return new InitConnectionResponse(
            m_request.requestId(), InitConnectionResponse::StatusLoginRequired);
    }
    if (TcpConnection* connection = findRequesterConnection()) {
        connection->setUserSessionId(userSessionId);
    }
    return new InitConnectionResponse(
        m_request.requestId(), InitConnectionResponse::StatusIsLoggedIn);
}

} // namespace network_message_processor_impl
