/*
 * Gathers the probe's health sample, the application version, the uptime and the pool counts into
 * one answer, reading them from the running server at the time of the request.
 */
#include "network_message_processor/diagnostics/src/impl/ServerHealthRequestHandler.h"

#include "client_server_protocol/src/diagnostics/server_health/ServerHealthResponse.h"
#include "server/src/OrlimoServer.h"
#include "server/src/OrlimoServerHealthProbe.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QCoreApplication>
#include <QDateTime>

namespace network_message_processor_impl {

using namespace client_server_protocol;

ServerHealthRequestHandler::ServerHealthRequestHandler(const ServerHealthRequest& request)
    : m_request(request)
{ }

Response* ServerHealthRequestHandler::handle()
{
    OrlimoServer* server = this->server();
    // Uptime is the wall clock minus the stored start time, so setting the system clock shifts it.
    // The counts come from separate pools and may differ, as a session can exist without a
    // connection.
    return new ServerHealthResponse(m_request.requestId(),
        server->healthProbe()->chatServerHealth(), QCoreApplication::applicationVersion(),
        ProtocolVersion, ProtocolVersion,
        QDateTime::currentMSecsSinceEpoch() - server->serverStartedUtcMillis(),
        server->tcpConnectionPool()->connectionCount(),
        server->userSessionPool()->userSessionCount());
}

} // namespace network_message_processor_impl
