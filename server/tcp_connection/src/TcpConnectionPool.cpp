#include "server/tcp_connection/src/TcpConnectionPool.h"

#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerThreadPool.h"

#include <QTcpSocket>

using tcp_connection_impl::TcpSocketWorkerThreadPool;

TcpConnectionPool::TcpConnectionPool(QObject* parent)
    : QObject(parent)
{ }

TcpConnectionPool::~TcpConnectionPool()
{
    // The connections are deleted after this, as children, when the pool's signal connections
    // are already gone: none of the slots below runs during that teardown.
    m_connectionsByConnectionId.clear();
    m_connectionsByUserSessionId.clear();
}

void TcpConnectionPool::createConnection(QTcpSocket* socket)
{
    auto* connection = new TcpConnection(socket, this);
    m_connectionsByConnectionId.insert(QString::fromUtf8(connection->connectionId()), connection);
    connect(connection, &TcpConnection::networkMessage, this, &TcpConnectionPool::networkMessage);
    connect(connection, &TcpConnection::disconnectedFromHost, connection, &QObject::deleteLater);
    connect(connection, &TcpConnection::userSessionIdSet, this,
        &TcpConnectionPool::onUserSessionIdSet);
    connect(connection, &TcpConnection::isAboutToBeDestroyed, this,
        &TcpConnectionPool::onConnectionIsAboutToBeDestroyed);
    emit connectionCreated(connection);
}

TcpConnection* TcpConnectionPool::findConnectionByConnectionId(const QString& connectionId) const
{
    return m_connectionsByConnectionId.value(connectionId, nullptr);
}

TcpConnectionList TcpConnectionPool::connectionsByUserSessionId(
    const QByteArray& userSessionId) const
{
    return TcpConnectionList(m_connectionsByUserSessionId.values(userSessionId));
}

void TcpConnectionPool::setWorkerThreadCount(int threadCount)
{
    TcpSocketWorkerThreadPool::global()->setThreadCount(threadCount);
}

void TcpConnectionPool::stopWorkerThreads()
{
    TcpSocketWorkerThreadPool::global()->stop();
}

void TcpConnectionPool::onUserSessionIdSet(TcpConnection* signalSender)
{
    m_connectionsByUserSessionId.insert(signalSender->userSessionId(), signalSender);
    emit userSessionIdSet(signalSender);
}

void TcpConnectionPool::onConnectionIsAboutToBeDestroyed(TcpConnection* connection)
{
    emit connectionIsAboutToBeDestroyed(connection);
    const QString key = QString::fromUtf8(connection->connectionId());
    // Another connection may hold the key when two ids make the same text; only this one goes.
    if (m_connectionsByConnectionId.value(key) == connection) {
        m_connectionsByConnectionId.remove(key);
    }
    if (!connection->userSessionId().isEmpty()) {
        m_connectionsByUserSessionId.remove(connection->userSessionId(), connection);
    }
    emit connectionDestroyed();
}
