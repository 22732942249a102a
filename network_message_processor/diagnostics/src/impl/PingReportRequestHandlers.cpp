/*
 * Builds two ping reports from the figures kept in each session's pingStats(). Both handlers start
 * from the same session list, derived from the requester's user id, and then part: the scores
 * leave out sessions without a TCP connection, the raw times keep them. Results are keyed by user
 * id in multimaps, so the sessions of one user stand side by side instead of replacing each other.
 */
#include "network_message_processor/diagnostics/src/impl/PingReportRequestHandlers.h"

#include "client_server_protocol/src/diagnostics/ping/PingScoresResponse.h"
#include "client_server_protocol/src/diagnostics/ping/PingTimesResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/sessions_health/src/PingTimes.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnectionList.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

QList<UserSession*> sessionsMeasuredFor(const RequestHandler& handler)
{
    OrlimoServer* server = handler.server();
    // A requester in no room gets an empty set here, and so an empty report, not an error.
    const FlatSet<qint64> userIds
        = server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(handler.userId());
    return server->userSessionPool()->userSessionsByUserIds(userIds);
}

PingScoresRequestHandler::PingScoresRequestHandler(const PingScoresRequest& request)
    : m_request(request)
{ }

bool PingScoresRequestHandler::hasTcpConnections(const UserSession* session)
{
    return !session->server()
                ->tcpConnectionPool()
                ->connectionsByUserSessionId(session->userSessionId())
                .isEmpty();
}

Response* PingScoresRequestHandler::handle()
{
    QMultiMap<qint64, PingScore> pingScores;
    for (UserSession* session : sessionsMeasuredFor(*this)) {
        if (hasTcpConnections(session)) {
            pingScores.insert(session->userId(), session->pingStats().pingScore());
        }
    }
    return new PingScoresResponse(m_request.requestId(), pingScores);
}

PingTimesRequestHandler::PingTimesRequestHandler(const PingTimesRequest& request)
    : m_request(request)
{ }

Response* PingTimesRequestHandler::handle()
{
    PingTimes pingTimes;
    for (UserSession* session : sessionsMeasuredFor(*this)) {
        // The requested count goes to tail() as it came. With 1 to 65 reported, a count of 3
        // yields 63, 64, 65; zero or a negative count yields an empty list, which is still
        // inserted as the session's entry.
        pingTimes.roundTripTimesByUserId().insert(
            session->userId(), session->pingStats().tail(m_request.maxPingTimesCount()));
    }
    return new PingTimesResponse(m_request.requestId(), pingTimes);
}

} // namespace network_message_processor_impl
