/*
 * An accepted socket is first admitted under the bound on connections without a session, and only
 * then becomes a TcpConnection that is indexed, wired up and announced. Until it gets a session,
 * its messages and its waiting for an answer are reported to the bound under its holder id, and a
 * timer may limit its stay. Binding a session ends that bookkeeping and enters the connection in
 * the session index; destruction ends it too, if it is still running, and clears both indexes. The
 * pool's own signals are placed around these steps so that receivers find the indexes in a known
 * state.
 */
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include "foundation/green_timer/src/GreenTimer.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/impl/ConnectionInbox.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerThreadPool.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QTcpSocket>

using tcp_connection_impl::ConnectionInbox;
using tcp_connection_impl::TcpSocketWorkerThreadPool;

namespace {

// Refusals come in floods: one line per this many milliseconds tells of them all.
constexpr qint64 kRefusalLogIntervalMillis = 10000;

// The initialiser is positional: total, per address, silence. The lifetime is left out because a
// timer of each connection enforces it, not the bound.
SilentHolderBound::Limits boundLimits(const TcpConnectionPool::SessionlessLimits& limits)
{
    return { limits.maxTotal, limits.maxPerAddress, limits.silenceMillis };
}

} // namespace

// The bound is built from m_limits, which works because m_limits is declared before it and so
// already holds its defaults.
TcpConnectionPool::TcpConnectionPool(QObject* parent)
    : QObject(parent)
    , m_sessionlessBound(std::make_unique<SilentHolderBound>(boundLimits(m_limits)))
{ }

TcpConnectionPool::~TcpConnectionPool()
{
    // The connections are deleted after this, as children, when the pool's signal connections
    // are already gone: none of the slots below runs during that teardown.
    m_connectionsByConnectionId.clear();
    m_connectionsByUserSessionId.clear();
    m_sessionless.clear();
}

void TcpConnectionPool::setSessionlessLimits(const SessionlessLimits& limits)
{
    // Lifetime timers already running keep their interval, since m_limits is read only when a
    // timer is made.
    m_limits = limits;
    m_sessionlessBound->setLimits(boundLimits(limits));
}

void TcpConnectionPool::createConnection(QTcpSocket* socket)
{
    // Admission comes before the TcpConnection is made, so a refused socket is never handed to a
    // worker thread. A holder id of 0 means refusal.
    const quint64 holderId = admitSessionless(socket->peerAddress());
    if (holderId == 0) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto* connection = new TcpConnection(socket, this);
    // The closer is kept by the bound and may outlive the connection; the guarded pointer then
    // makes it do nothing.
    m_sessionlessBound->setCloser(holderId, [connection = QPointer<TcpConnection>(connection)] {
        if (connection)
            connection->abort();
    });
    SilentHolderBound* bound = m_sessionlessBound.get();
    // Both connection handles are kept so that leaveSessionless() can cut them. They are made
    // before the message is republished below: Qt runs slots in the order they were connected, so
    // activity is noted before a handler acts on the message, perhaps by binding a session and
    // releasing the holder id.
    m_sessionless.insert(connection,
        { holderId,
            connect(connection, &TcpConnection::networkMessage, this,
                [bound, holderId] { bound->touch(holderId); }),
            connect(connection, &TcpConnection::awaitingAnswerChanged, this,
                [bound, holderId](
                    bool isAwaiting) { bound->setAwaiting(holderId, isAwaiting); }) });
    startSessionlessLifetime(connection);
    m_connectionsByConnectionId.insert(QString::fromUtf8(connection->connectionId()), connection);
    connect(connection, &TcpConnection::networkMessage, this, &TcpConnectionPool::networkMessage);
    // Deletion waits for the event loop, so other receivers of this signal can still use the
    // connection. Its destructor then starts the removal from the indexes.
    connect(connection, &TcpConnection::disconnectedFromHost, connection, &QObject::deleteLater);
    connect(
        connection, &TcpConnection::userSessionIdSet, this, &TcpConnectionPool::onUserSessionIdSet);
    connect(connection, &TcpConnection::isAboutToBeDestroyed, this,
        &TcpConnectionPool::onConnectionIsAboutToBeDestroyed);
    // Emitted last, so receivers can already find the connection by its id, and slots they connect
    // to it run after the pool's own.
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

// A non-zero result is a place taken in the bound, which the caller must record in m_sessionless
// so that leaveSessionless() can give it back.
quint64 TcpConnectionPool::admitSessionless(const QHostAddress& peerAddress)
{
    const SilentHolderBound::Admission admission
        = m_sessionlessBound->admit(SilentHolderBound::networkOf(peerAddress));
    if (admission.id != 0) {
        if (admission.closedSilentHolder) {
            qDebug().noquote().nospace()
                << "Closed a silent connection without a session to admit one of "
                << peerAddress.toString();
        }
        return admission.id;
    }
    // Counted before the check, so a logged line includes its own refusal. The last log time
    // starts at 0, so the first refusal is logged at once; if 40 more follow within 10 seconds and
    // another comes after that, its line reports 41.
    ++m_refusedSinceLog;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastRefusalLogMillis >= kRefusalLogIntervalMillis) {
        qWarning().noquote().nospace()
            << "Refusing a connection: " << m_sessionlessBound->count()
            << " connections without a session are open, none of them silent; peer: "
            << peerAddress.toString()
            << "; refused since the last such line: " << m_refusedSinceLog;
        m_lastRefusalLogMillis = now;
        m_refusedSinceLog = 0;
    }
    return 0;
}

void TcpConnectionPool::startSessionlessLifetime(TcpConnection* connection)
{
    if (m_limits.lifetimeMillis <= 0) {
        return;
    }
    // The connection owns the timer, so it cannot fire for a deleted one. The object name is how
    // leaveSessionless() finds it again, and both places must use the same text.
    auto* lifetime = new GreenTimer(connection);
    lifetime->setObjectName(QStringLiteral("SessionlessLifetime"));
    lifetime->setSingleShot(true);
    lifetime->setInterval(m_limits.lifetimeMillis);
    const qint64 lifetimeMillis = m_limits.lifetimeMillis;
    connect(lifetime, &GreenTimer::timeout, connection, [connection, lifetimeMillis] {
        // leaveSessionless() only schedules the timer's deletion, so a timeout may still arrive
        // once a session is bound; such a connection must stay open.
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

// A connection that got a session comes here twice, at binding and at destruction. The second call
// finds no entry and returns, so each holder id is released once.
void TcpConnectionPool::leaveSessionless(TcpConnection* connection)
{
    const auto it = m_sessionless.find(connection);
    if (it == m_sessionless.end()) {
        return;
    }
    m_sessionlessBound->release(it->holderId);
    disconnect(it->activity);
    disconnect(it->awaiting);
    // The entry goes only after its id and handles have been used, as erasing invalidates the
    // iterator.
    m_sessionless.erase(it);
    if (auto* lifetime = connection->findChild<GreenTimer*>(
            QStringLiteral("SessionlessLifetime"), Qt::FindDirectChildrenOnly)) {
        lifetime->deleteLater();
    }
}

void TcpConnectionPool::onUserSessionIdSet(TcpConnection* signalSender)
{
    // Done before the signal, so receivers see the connection as one with a session, already found
    // under its id.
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
        // Removes this pair only; other connections bound to the same session stay indexed.
        m_connectionsByUserSessionId.remove(connection->userSessionId(), connection);
    }
    // Emitted after the removals, so connectionCount() no longer includes the connection.
    emit connectionDestroyed();
}
