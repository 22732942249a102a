#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

class QTcpSocket;

namespace client_server_protocol {
class NetworkMessage;
}

namespace tcp_connection_impl {
class TcpSocketWorker;
}

/// One binary-protocol client connection, on the main thread. Its socket is served by a worker
/// on one of the TCP worker threads; the two talk only through queued signals that carry
/// QSharedPointer<NetworkMessage>. Created by TcpConnectionPool, which owns it; it deletes
/// itself (deleteLater) once its socket has disconnected.
class TcpConnection : public QObject
{
    Q_OBJECT

public:
    /// Takes the socket over (it moves to a worker thread with its worker).
    TcpConnection(QTcpSocket* socket, QObject* parent);
    ~TcpConnection() override;

    /// 16 random bytes, fixed for the connection's life; meaningful inside this process only.
    const QByteArray& connectionId() const { return m_connectionId; }
    /// -1 until a handshake request announced a version.
    qint32 clientProtocolVersion() const { return m_clientProtocolVersion; }
    void setClientProtocolVersion(qint32 clientProtocolVersion);
    /// Empty until setUserSessionId() bound the connection.
    const QByteArray& userSessionId() const { return m_userSessionId; }
    /// Binds the connection to a session once; every later or empty id is refused and logged.
    void setUserSessionId(const QByteArray& userSessionId);
    const QHostAddress& peerAddress() const { return m_peerAddress; }

    /// Writes every message sent to this connection before this call, then closes the socket
    /// gracefully; the usual disconnection path (disconnectedFromHost, deletion) follows.
    /// Messages sent after it are dropped. Use it where an answer must reach the client just
    /// before its socket goes (logout, session deletion).
    void closeAfterFlush();

public slots:
    /// Sends a private copy of the message; the caller keeps its own.
    void sendToClient(const client_server_protocol::NetworkMessage& networkMessage);
    /// Takes ownership of the message; it is encoded and deleted on the worker thread.
    void sendToClientWithDeletion(client_server_protocol::NetworkMessage* networkMessage);

signals:
    /// To the worker only.
    void sendToClientWithDeletionRequested(
        QSharedPointer<client_server_protocol::NetworkMessage> networkMessage);
    /// To the worker only.
    void closeAfterFlushRequested();
    /// To the worker only.
    void userSessionBindingRequested();
    void userSessionIdSet(TcpConnection* signalSender);
    void networkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* signalSender);
    void disconnectedFromHost(TcpConnection* signalSender);
    void isAboutToBeDestroyed(TcpConnection* connection);

private slots:
    void onNetworkMessageCreated(QSharedPointer<client_server_protocol::NetworkMessage> networkMessage);
    void onDisconnectedFromHost();

private:
    QByteArray m_connectionId;
    qint32 m_clientProtocolVersion = -1;
    QByteArray m_userSessionId;
    // Guarded: a worker thread pool that was stopped has already deleted the worker.
    QPointer<tcp_connection_impl::TcpSocketWorker> m_worker;
    QHostAddress m_peerAddress;
};
