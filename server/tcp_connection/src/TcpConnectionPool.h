#pragma once

#include "qtaux_network/src/SilentHolderBound.h"
#include "server/tcp_connection/src/TcpConnectionList.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMultiHash>
#include <QObject>
#include <QString>

#include <memory>

class QTcpSocket;
class TcpConnection;

namespace client_server_protocol {
class NetworkMessage;
}

/// Owns every TcpConnection of the server, finds them by connection id and by user session id,
/// and republishes their events. Main thread only.
///
/// Connections without a session (not logged in yet) are bounded: per peer address and in
/// total, so that one host cannot take the slots of everyone else, and in time, so that a
/// connection that never logs in does not stay forever by sending pings. A bound that is full
/// makes room: the connection silent longest, of the address with the most silent ones, is
/// closed for the newcomer; only when none has been silent for a while is the newcomer refused
/// (see SilentHolderBound). A connection is active while its client sends, and while it waits
/// for the server's own work on its request (TcpConnection::setAwaitingAnswer).
class TcpConnectionPool : public QObject
{
    Q_OBJECT

public:
    struct SessionlessLimits
    {
        /// Silent ones per IPv4 address or IPv6 /64 (what one host holds). Clients behind one
        /// NAT address log in at once after a restart; their logins wait for password work,
        /// so a few hundred may be without a session together, and silent while they wait.
        /// Active ones count only in the total.
        int maxPerAddress = 256;
        /// All addresses together: each costs its socket, its read buffer and its answers
        /// (within their bound before login), some tens of KiB.
        int maxTotal = 4096;
        /// How long a connection that sends nothing is still active.
        qint64 silenceMillis = SilentHolderBound::DefaultSilenceMillis;
        /// Time a connection may stay without a session: long enough to register oneself,
        /// wait for the verification mail and type its code; 0 means no limit.
        qint64 lifetimeMillis = 900000;
    };

    explicit TcpConnectionPool(QObject* parent);
    ~TcpConnectionPool() override;

    /// For the connections accepted from now on (the lifetime too).
    void setSessionlessLimits(const SessionlessLimits& limits);
    /// Live connections without a session (not those closed to make room).
    int sessionlessConnectionCount() const { return m_sessionlessBound->count(); }

    /// Takes an accepted TLS socket over (connected by member pointer to
    /// TcpListener::newDataFrameConnection) and makes its connection, unless the bounds on
    /// connections without a session refuse it: then the socket is closed and freed. The
    /// connection it makes room for, if any, is aborted.
    void createConnection(QTcpSocket* socket);

    /// Null when no live connection has that key (QString::fromUtf8 of the 16 id bytes).
    TcpConnection* findConnectionByConnectionId(const QString& connectionId) const;
    /// The connections bound to the session, the most recently bound first.
    TcpConnectionList connectionsByUserSessionId(const QByteArray& userSessionId) const;
    /// The first of connectionsByUserSessionId(), without building the list; null for none.
    TcpConnection* latestConnectionByUserSessionId(const QByteArray& userSessionId) const
    {
        return m_connectionsByUserSessionId.value(userSessionId, nullptr);
    }
    int connectionCount() const { return int(m_connectionsByConnectionId.size()); }

    /// Messages the clients of this thread's connections sent that wait to be handled (not those
    /// held, see ReceivedMessageHold, nor those that wait for their connection's answers to go
    /// out); and the bound on those of one connection, those among them, at which its reading
    /// pauses.
    static int waitingReceivedMessageCount();
    static int maxWaitingReceivedMessagesPerConnection();

    /// The bounds of what a connection made from now on may hold for a peer that does not read
    /// (after login and before; 0 for the defaults): tests make them small.
    static void setMaxOutBufferSizes(qsizetype afterLogin, qsizetype beforeLogin);

    /// Sets how many worker threads serve the sockets of every pool in the process; 0 means
    /// QThread::idealThreadCount(). Takes effect when the threads are next started (the first
    /// connection after start-up or after stopWorkerThreads()).
    static void setWorkerThreadCount(int threadCount);
    /// Stops and joins the worker threads, destroying on their own threads the workers and
    /// sockets still alive there (their connections then disconnect). Call it on the main thread
    /// at shutdown, before the application object goes; a later connection starts them again.
    static void stopWorkerThreads();

signals:
    void connectionCreated(TcpConnection* connection);
    void userSessionIdSet(TcpConnection* connection);
    /// The connection is still in both indexes while this is emitted.
    void connectionIsAboutToBeDestroyed(TcpConnection* connection);
    void connectionDestroyed();
    void networkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* signalSender);

private slots:
    void onUserSessionIdSet(TcpConnection* signalSender);
    void onConnectionIsAboutToBeDestroyed(TcpConnection* connection);

private:
    /// Counts a connection of the address as one without a session, or refuses it (0).
    quint64 admitSessionless(const QHostAddress& peerAddress);
    void startSessionlessLifetime(TcpConnection* connection);
    /// The connection has a session or goes: it no longer counts.
    void leaveSessionless(TcpConnection* connection);

    QHash<QString, TcpConnection*> m_connectionsByConnectionId;
    QMultiHash<QByteArray, TcpConnection*> m_connectionsByUserSessionId;
    SessionlessLimits m_limits;
    struct Sessionless
    {
        quint64 holderId = 0;
        // What the client sends keeps it active, and so does an answer it waits for, until it
        // has a session.
        QMetaObject::Connection activity;
        QMetaObject::Connection awaiting;
    };
    QHash<TcpConnection*, Sessionless> m_sessionless;
    std::unique_ptr<SilentHolderBound> m_sessionlessBound;
    qint64 m_lastRefusalLogMillis = 0;
    int m_refusedSinceLog = 0;
};
