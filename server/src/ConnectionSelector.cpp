/*
 * Turns a question about users, rooms or client types into a list of connections. The methods
 * first get sessions from the session pool, directly or through a set of user ids from the engine,
 * and then ask the connection pool for the latest connection of each session. Lookups by a set of
 * ids also drop repeated connections; those that go through connectionsOfSessions do not. Nothing
 * is cached, so each call reflects the pools as they are at that moment.
 */
#include "server/src/ConnectionSelector.h"

#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/ClientType.h"
#include "model/users_rooms/src/UserSet.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QSet>

ConnectionSelector::ConnectionSelector(OrlimoServer* server)
    : m_server(server)
{ }

TcpConnection* ConnectionSelector::findConnectionByUserSessionId(
    const QByteArray& userSessionId) const
{
    // The session pool decides first: without this test a connection that outlived its session
    // would still be returned.
    if (!m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId))
        return nullptr;
    return m_server->tcpConnectionPool()->latestConnectionByUserSessionId(userSessionId);
}

TcpConnectionList ConnectionSelector::connectionsOfSessions(
    const QList<UserSession*>& sessions) const
{
    TcpConnectionList result;
    for (const UserSession* session : sessions) {
        // A session without a connection yields null and leaves no gap, so the result can be
        // shorter than the list of sessions.
        if (TcpConnection* connection = findConnectionByUserSessionId(session->userSessionId()))
            result.append(connection);
    }
    return result;
}

TcpConnectionList ConnectionSelector::connectionsByUserId(qint64 userId) const
{
    return connectionsOfSessions(m_server->userSessionPool()->userSessionsByUserId(userId));
}

TcpConnectionList ConnectionSelector::connectionsByUserIds(const FlatSet<qint64>& userIds) const
{
    // Every fan-out to a room comes here: one list of the sessions and one of the connections,
    // nothing per user. A connection carries one session of one user, so duplicates are rare:
    // a small fan-out (most rooms) looks for them in what it has, a large one in a seen-set, so
    // that their check stays constant whatever the number of recipients.
    constexpr qsizetype largestScannedFanOut = 32;
    const QList<UserSession*> sessions
        = m_server->userSessionPool()->userSessionsByUserIds(userIds);
    const TcpConnectionPool* pool = m_server->tcpConnectionPool();
    TcpConnectionList result;
    // An upper bound, as a session adds at most one connection.
    result.reserve(sessions.size());
    QSet<TcpConnection*> seen;
    // Decided by the number of sessions: 32 still scan the result, at most 0 + 1 + ... + 31 = 496
    // comparisons, while 33 use the set.
    const bool isLarge = sessions.size() > largestScannedFanOut;
    if (isLarge) {
        seen.reserve(sessions.size());
    }
    for (const UserSession* session : sessions) {
        // The connection pool is asked directly: these sessions have just come from the session
        // pool, so the check in findConnectionByUserSessionId would only repeat that lookup.
        TcpConnection* connection = pool->latestConnectionByUserSessionId(session->userSessionId());
        if (!connection) {
            continue;
        }
        if (isLarge) {
            if (seen.contains(connection)) {
                continue;
            }
            seen.insert(connection);
        } else if (result.contains(connection)) {
            continue;
        }
        // The seen-set answers membership only; the order of the result comes from the sessions.
        result.append(connection);
    }
    return result;
}

TcpConnectionList ConnectionSelector::connectionsByRoomId(qint64 roomId) const
{
    return connectionsByUserIds(m_server->engine()->userEngine()->userIdsByRoomId(roomId));
}

TcpConnectionList ConnectionSelector::connectionsByMutualRooms(qint64 userId) const
{
    return connectionsByUserIds(
        m_server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(userId));
}

TcpConnectionList ConnectionSelector::connectionForEveryUserSession() const
{
    return connectionsOfSessions(m_server->userSessionPool()->allUserSessions());
}

TcpConnectionList ConnectionSelector::connectionsByClientType(const ClientType& clientType) const
{
    return connectionsOfSessions(m_server->userSessionPool()->userSessionsByClientType(clientType));
}

TcpConnectionList ConnectionSelector::connectionsOfObservingUsers(qint64 userId) const
{
    // The ids arrive as a FlatSet, so an administrator who also shares a room with the user is
    // looked up once.
    return connectionsByUserIds(
        m_server->engine()->userEngine()->usersToNotifyAboutUserEvent(userId));
}
