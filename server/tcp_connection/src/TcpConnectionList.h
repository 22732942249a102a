#pragma once

#include <QByteArray>
#include <QList>

class TcpConnection;

namespace client_server_protocol {
class NetworkMessage;
}

/// The connections that must receive a message, collected by fan-out code. Does not own them;
/// it may hold the same pointer twice or a null pointer, which its operations log and skip.
/// Main thread only.
class TcpConnectionList : public QList<TcpConnection*>
{
public:
    using QList<TcpConnection*>::QList;
    TcpConnectionList() = default;
    TcpConnectionList(const QList<TcpConnection*>& connections);

    /// The distinct non-null entries whose client protocol version lies in [min, max], in order.
    TcpConnectionList allByClientProtocolVersionRange(qint16 min, qint16 max) const;
    /// One copy of the message to each distinct connection that completed a handshake.
    void sendToAll(const client_server_protocol::NetworkMessage& message) const;
    /// Erases every entry bound to the session id (an empty id matches unbound connections) and
    /// every null entry; the others keep their order.
    void removeAllByUserSessionId(const QByteArray& userSessionId);
};
