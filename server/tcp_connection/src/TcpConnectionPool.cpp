#include "server/tcp_connection/src/TcpConnectionPool.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/impl/ConnectionInbox.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerThreadPool.h"

#include <QDateTime>
#include <QDebug>
#include <QTcpSocket>

using tcp_connection_impl::ConnectionInbox;
using tcp_connection_impl::TcpSocketWorkerThreadPool;

namespace {

// Refusals come in floods: one line per this many milliseconds tells of them all.
constexpr qint64 kRefusalLogIntervalMillis = 10000;

/// What one host holds: an IPv4 address (also written as an IPv4-mapped IPv6 address), or the
/// /64 of an IPv6 address, the smallest network a site is given.
QByteArray addressKey(const QHostAddress& address)
{
    bool isIpV4 = false;
    const quint32 ipV4 = address.toIPv4Address(&isIpV4);
    if (isIpV4) {
        return QByteArray(reinterpret_cast<const char*>(&ipV4), int(sizeof ipV4));
    }
    const Q_IPV6ADDR ipV6 = address.toIPv6Address();
    return QByteArray(reinterpret_cast<const char*>(ipV6.c), 8);
}

} // namespace

TcpConnectionPool::TcpConnectionPool(QObject* parent)
    : QObject(parent)
{ }

TcpConnectionPool::~TcpConnectionPool()
{
    // The connections are deleted after this, as children, when the pool's signal connections
    // are already gone: none of the slots below runs during that teardown.
    m_connectionsByConnectionId.clear();
    m_connectionsByUserSessionId.clear();
    m_sessionless.clear();
    m_sessionlessByAddress.clear();
}

void TcpConnectionPool::createConnection(QTcpSocket* socket)
{
    if (!admitSessionless(socket->peerAddress())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto* connection = new TcpConnection(socket, this);
    const QByteArray key = addressKey(connection->peerAddress());
    m_sessionless.insert(connection, key);
    ++m_sessionlessByAddress[key];
    startSessionlessLifetime(connection);
    m_connectionsByConnectionId.insert(QString::fromUtf8(connection->connectionId()), connection);
    connect(connection, &TcpConnection::networkMessage, this, &TcpConnectionPool::networkMessage);
    connect(connection, &TcpConnection::disconnectedFromHost, connection, &QObject::deleteLater);
    connect(
        connection, &TcpConnection::userSessionIdSet, this, &TcpConnectionPool::onUserSessionIdSet);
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

int TcpConnectionPool::waitingReceivedMessageCount()
{
    return ConnectionInbox::ofThisThread()->waitingMessageCount();
}

int TcpConnectionPool::maxWaitingReceivedMessagesPerConnection()
{
    return ConnectionInbox::ofThisThread()->bounds().messagesPerConnection;
}

void TcpConnectionPool::setMaxOutBufferSizes(qsizetype afterLogin, qsizetype beforeLogin)
{
    tcp_connection_impl::TcpSocketWorker::setMaxOutBufferSizes(afterLogin, beforeLogin);
}

void TcpConnectionPool::setWorkerThreadCount(int threadCount)
{
    TcpSocketWorkerThreadPool::global()->setThreadCount(threadCount);
}

void TcpConnectionPool::stopWorkerThreads() { TcpSocketWorkerThreadPool::global()->stop(); }

bool TcpConnectionPool::admitSessionless(const QHostAddress& peerAddress)
{
    const int ofAddress = m_sessionlessByAddress.value(addressKey(peerAddress));
    const bool isAddressFull = ofAddress >= m_limits.maxPerAddress;
    if (!isAddressFull && m_sessionless.size() < m_limits.maxTotal) {
        return true;
    }
    ++m_refusedSinceLog;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastRefusalLogMillis >= kRefusalLogIntervalMillis) {
        if (isAddressFull) {
            qWarning().noquote().nospace()
                << "Refusing a connection: " << ofAddress
                << " connections without a session are open from its address; peer: "
                << peerAddress.toString()
                << "; refused since the last such line: " << m_refusedSinceLog;
        } else {
            qWarning().noquote().nospace()
                << "Refusing a connection: " << m_sessionless.size()
                << " connections without a session are open; peer: " << peerAddress.toString()
                << "; refused since the last such line: " << m_refusedSinceLog;
        }
        m_lastRefusalLogMillis = now;
        m_refusedSinceLog = 0;
    }
    return false;
}

void TcpConnectionPool::startSessionlessLifetime(TcpConnection* connection)
{
    if (m_limits.lifetimeMillis <= 0) {
        return;
    }
    auto* lifetime = new GreenTimer(connection);
    lifetime->setObjectName(QStringLiteral("SessionlessLifetime"));
    lifetime->setSingleShot(true);
    lifetime->setInterval(m_limits.lifetimeMillis);
    const qint64 lifetimeMillis = m_limits.lifetimeMillis;
    connect(lifetime, &GreenTimer::timeout, connection, [connection, lifetimeMillis] {
        if (!connection->userSessionId().isEmpty()) {
            return;
        }
        qWarning().noquote().nospace()
            << "Closing a connection that did not log in within " << lifetimeMillis / 1000
            << " s; peer: " << connection->peerAddress().toString();
        connection->abort();
    });
    lifetime->start();
}

void TcpConnectionPool::leaveSessionless(TcpConnection* connection)
{
    const auto it = m_sessionless.find(connection);
    if (it == m_sessionless.end()) {
        return;
    }
    const auto count = m_sessionlessByAddress.find(it.value());
    if (count != m_sessionlessByAddress.end() && --count.value() <= 0) {
        m_sessionlessByAddress.erase(count);
    }
    m_sessionless.erase(it);
    if (auto* lifetime = connection->findChild<GreenTimer*>(
            QStringLiteral("SessionlessLifetime"), Qt::FindDirectChildrenOnly)) {
        lifetime->deleteLater();
    }
}

void TcpConnectionPool::onUserSessionIdSet(TcpConnection* signalSender)
{
    leaveSessionless(signalSender);
    m_connectionsByUserSessionId.insert(signalSender->userSessionId(), signalSender);
    emit userSessionIdSet(signalSender);
}

void TcpConnectionPool::onConnectionIsAboutToBeDestroyed(TcpConnection* connection)
{
    emit connectionIsAboutToBeDestroyed(connection);
    leaveSessionless(connection);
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
