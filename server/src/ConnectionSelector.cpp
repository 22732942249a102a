#include "server/src/ConnectionSelector.h"

#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/src/ClientType.h"
#include "model/src/UserSet.h"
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
    if (!m_server->userSessionPool()->findUserSessionByUserSessionId(userSessionId))
        return nullptr;
    const TcpConnectionList connections
        = m_server->tcpConnectionPool()->connectionsByUserSessionId(userSessionId);
    return connections.isEmpty() ? nullptr : connections.first();
}

TcpConnectionList ConnectionSelector::connectionsOfSessions(
    const QList<UserSession*>& sessions) const
{
    TcpConnectionList result;
    for (const UserSession* session : sessions) {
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
    // A connection carries one session of one user, so duplicates are rare; the seen-set keeps
    // their check constant whatever the number of recipients.
    TcpConnectionList result;
    QSet<TcpConnection*> seen;
    for (const qint64 userId : userIds) {
        const TcpConnectionList connections = connectionsByUserId(userId);
        for (TcpConnection* connection : connections) {
            if (!seen.contains(connection)) {
                seen.insert(connection);
                result.append(connection);
            }
        }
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
    return connectionsByUserIds(
        m_server->engine()->userEngine()->usersToNotifyAboutUserEvent(userId));
}
