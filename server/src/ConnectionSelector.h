#pragma once

#include "serialization/src/FlatSet.h"
#include "server/tcp_connection/src/TcpConnectionList.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

class ClientType;
class OrlimoServer;
class TcpConnection;
class UserSession;

/// The one way to address server events to client connections. A session is reached through
/// the connection most recently bound to it, never through more than one, and a session
/// without a connection is skipped. Made on the stack for each use; main thread only. The
/// connections belong to the connection pool and stay valid until the event loop runs again.
class ConnectionSelector
{
public:
    explicit ConnectionSelector(OrlimoServer* server);

    /// Null when the session pool does not know the session, even if a connection still
    /// carries the id.
    TcpConnection* findConnectionByUserSessionId(const QByteArray& userSessionId) const;
    TcpConnectionList connectionsByUserId(qint64 userId) const;
    /// By ascending user id, then by the session order of each user; each connection once.
    TcpConnectionList connectionsByUserIds(const FlatSet<qint64>& userIds) const;
    TcpConnectionList connectionsByRoomId(qint64 roomId) const;
    /// Every member of every room the user belongs to; empty for a user in no room.
    TcpConnectionList connectionsByMutualRooms(qint64 userId) const;
    TcpConnectionList connectionForEveryUserSession() const;
    TcpConnectionList connectionsByClientType(const ClientType& clientType) const;
    /// All administrators and every member of every room the user belongs to.
    TcpConnectionList connectionsOfObservingUsers(qint64 userId) const;

private:
    /// The first connection of each session that has one, in the sessions' order.
    TcpConnectionList connectionsOfSessions(const QList<UserSession*>& sessions) const;

    OrlimoServer* m_server;
};
