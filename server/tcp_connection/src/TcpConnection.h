#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include "server/tcp_connection/src/impl/TcpSocketWorkerThread.h"

#include <memory>

class QTcpSocket;

namespace client_server_protocol {
class NetworkMessage;
}

namespace tcp_connection_impl {
class ConnectionInbox;
struct ReceiveBacklog;
} // namespace tcp_connection_impl

/// Keeps a message that a connection's client sent counted against what the connection may
/// have waiting on the main thread, beyond the pass that handed it over, until the hold ends
/// (destruction or reset()): the connection's worker reads no further than that bound, so a
/// client's requests that wait (behind password work, say) hold back its reading, not its
/// answers. Move-only; main thread only. See TcpConnection::holdReceivedMessage.
class ReceivedMessageHold
{
public:
    ReceivedMessageHold() = default;
    ReceivedMessageHold(ReceivedMessageHold&& other) noexcept;
    ReceivedMessageHold& operator=(ReceivedMessageHold&& other) noexcept;
    ReceivedMessageHold(const ReceivedMessageHold&) = delete;
    ReceivedMessageHold& operator=(const ReceivedMessageHold&) = delete;
    ~ReceivedMessageHold();

    /// Ends the hold; the connection may read again once its backlog has drained.
    void reset();
    bool isHolding() const { return bool(m_backlog); }

private:
    friend class TcpConnection;

    std::shared_ptr<tcp_connection_impl::ReceiveBacklog> m_backlog;
    qint64 m_bytes = 0;
};

/// One binary-protocol client connection, on the main thread. Its socket is served by a worker
/// on one of the TCP worker threads. What goes to the client reaches the worker through its
/// thread's queue of deliveries (see TcpSocketWorkerThread::deliver), encoded there once per
/// message whatever the number of recipients; what comes from it arrives through this thread's
/// inbox (see ConnectionInbox), a bounded share of it per pass of the event loop. Created
/// by TcpConnectionPool, which owns it; it deletes itself (deleteLater) once its socket has
/// disconnected.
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

    /// While the message this connection published last (networkMessage) is being handled:
    /// keeps it counted as waiting after the handling returns, until the hold ends. An empty
    /// hold when called at any other time.
    ReceivedMessageHold holdReceivedMessage();

    /// Whether the client waits for the server's own work on its request (a login while its
    /// password is checked): a client that waits for us is not silent, however long it waits.
    void setAwaitingAnswer(bool isAwaitingAnswer);

    /// Writes every message sent to this connection before this call, then closes the socket
    /// gracefully; the usual disconnection path (disconnectedFromHost, deletion) follows.
    /// Messages sent after it are dropped. Use it where an answer must reach the client just
    /// before its socket goes (logout, session deletion).
    void closeAfterFlush();
    /// Closes the socket at once, dropping what was not written yet: for a peer that is not
    /// to be served any longer. The usual disconnection path follows.
    void abort();

    /// One copy of the message for all the connections, encoded once for all of them (per
    /// form, compressed or not); each gets it as from sendToClient(). Null entries are skipped;
    /// the caller leaves out duplicates.
    static void sendToEach(const QList<TcpConnection*>& connections,
        const client_server_protocol::NetworkMessage& networkMessage);

public slots:
    /// Sends a private copy of the message; the caller keeps its own.
    void sendToClient(const client_server_protocol::NetworkMessage& networkMessage);
    /// Takes ownership of the message; it is encoded and deleted on a worker thread.
    void sendToClientWithDeletion(client_server_protocol::NetworkMessage* networkMessage);

signals:
    /// To the worker only.
    void userSessionBindingRequested();
    void userSessionIdSet(TcpConnection* signalSender);
    void networkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* signalSender);
    void disconnectedFromHost(TcpConnection* signalSender);
    void isAboutToBeDestroyed(TcpConnection* connection);
    void awaitingAnswerChanged(bool isAwaitingAnswer);

private:
    friend class tcp_connection_impl::ConnectionInbox;

    void onNetworkMessageCreated(
        QSharedPointer<client_server_protocol::NetworkMessage> networkMessage);
    void onDisconnectedFromHost();
    /// What its client sent has drained: its worker may read again.
    void resumeReading();
    void send(QSharedPointer<const tcp_connection_impl::OutgoingFrame> frame);

    QByteArray m_connectionId;
    qint32 m_clientProtocolVersion = -1;
    QByteArray m_userSessionId;
    // Guarded: a worker thread pool that was stopped has already deleted the worker.
    tcp_connection_impl::WorkerRoute m_route;
    QHostAddress m_peerAddress;
    std::shared_ptr<tcp_connection_impl::ReceiveBacklog> m_backlog;
};
