#pragma once

#include "server/tcp_connection/src/TcpConnectionList.h"

#include <QByteArray>
#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QString>

class QTcpSocket;
class TcpConnection;

namespace client_server_protocol {
class NetworkMessage;
}

/// Owns every TcpConnection of the server, finds them by connection id and by user session id,
/// and republishes their events. Main thread only.
class TcpConnectionPool : public QObject
{
    Q_OBJECT

public:
    explicit TcpConnectionPool(QObject* parent);
    ~TcpConnectionPool() override;

    /// Takes an accepted TLS socket over (connected by member pointer to
    /// TcpListener::newDataFrameConnection) and makes its connection.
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
    QHash<QString, TcpConnection*> m_connectionsByConnectionId;
    QMultiHash<QByteArray, TcpConnection*> m_connectionsByUserSessionId;
};
