#include "server/tcp_connection/src/TcpConnection.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "foundation/misc/src/CommitGate.h"
#include "foundation/prime/src/RandomUtil.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerThreadPool.h"

#include <QDebug>
#include <QMetaObject>
#include <QMetaType>
#include <QPointer>
#include <QTcpSocket>

using client_server_protocol::NetworkMessage;
using tcp_connection_impl::TcpSocketWorker;
using tcp_connection_impl::TcpSocketWorkerThreadPool;

namespace {

// Queued calls copy their arguments through the meta-type system, under the name the rest of
// the server uses for it.
const int kSharedMessageMetaTypeId = [] {
    qRegisterMetaType<QSharedPointer<NetworkMessage>>();
    return qRegisterMetaType<QSharedPointer<NetworkMessage>>("QSharedPointer<NetworkMessage>");
}();

/// To the connection's worker, now.
void handOver(TcpConnection* connection, const QSharedPointer<NetworkMessage>& networkMessage)
{
    // The queued call orders the hand-over inside Qt, where ThreadSanitizer cannot see it.
    ThreadSanitizer::release(networkMessage.get());
    emit connection->sendToClientWithDeletionRequested(networkMessage);
}

/// What was held for a connection goes to its worker directly: the connection itself may be
/// gone by the commit (a session ended in the same pass), its worker is kept until then.
void handOverLater(const QPointer<TcpSocketWorker>& worker,
    const QSharedPointer<NetworkMessage>& networkMessage)
{
    if (!worker) {
        return;
    }
    ThreadSanitizer::release(networkMessage.get());
    TcpSocketWorker* const target = worker.data();
    QMetaObject::invokeMethod(
        target, [target, networkMessage] { target->sendToClientWithDeletion(networkMessage); },
        Qt::QueuedConnection);
}

void closeLater(const QPointer<TcpSocketWorker>& worker)
{
    if (worker) {
        TcpSocketWorker* const target = worker.data();
        QMetaObject::invokeMethod(target, [target] { target->closeAfterFlush(); },
            Qt::QueuedConnection);
    }
}

} // namespace

TcpConnection::TcpConnection(QTcpSocket* socket, QObject* parent)
    : QObject(parent)
    , m_connectionId(RandomUtil::randomByteArray(16))
{
    Q_UNUSED(kSharedMessageMetaTypeId);
    auto* worker = new TcpSocketWorker(socket);
    m_worker = worker;
    m_peerAddress = socket->peerAddress();

    // Connected before the worker moves, so that every connection exists before its thread
    // runs anything of it.
    connect(this, &TcpConnection::sendToClientWithDeletionRequested, worker,
        &TcpSocketWorker::sendToClientWithDeletion);
    connect(this, &TcpConnection::closeAfterFlushRequested, worker,
        &TcpSocketWorker::closeAfterFlush);
    connect(this, &TcpConnection::userSessionBindingRequested, worker,
        &TcpSocketWorker::onUserSessionBound);
    connect(worker, &TcpSocketWorker::networkMessageCreated, this,
        &TcpConnection::onNetworkMessageCreated);
    connect(worker, &TcpSocketWorker::disconnectedFromHost, this,
        &TcpConnection::onDisconnectedFromHost);
    TcpSocketWorkerThreadPool::global()->startInWorkerThread(worker);
    qDebug() << "TcpConnection created";
}

TcpConnection::~TcpConnection()
{
    emit isAboutToBeDestroyed(this);
    if (m_worker) {
        // Cut here, while the worker surely lives: left to this object's base destructor, the
        // cut would race the worker's own destruction on its thread (Qt's locks order the two,
        // but the worker's memory is freed there while it is read here).
        QObject::disconnect(m_worker, nullptr, this, nullptr);
        QObject::disconnect(this, nullptr, m_worker, nullptr);
        // The worker is freed on its thread, after this thread last touched it; after the
        // messages held for it, when there are any, so that they still go out once committed.
        ThreadSanitizer::release(m_worker);
        const QPointer<TcpSocketWorker> worker = m_worker;
        const auto release = [worker] {
            if (worker) {
                worker->deleteLater();
            }
        };
        CommitGate::ofThisThread().runWhenDurable(release, release);
    }
    qDebug() << "TcpConnection destroyed";
}

void TcpConnection::setClientProtocolVersion(qint32 clientProtocolVersion)
{
    m_clientProtocolVersion = clientProtocolVersion;
}

void TcpConnection::setUserSessionId(const QByteArray& userSessionId)
{
    if (userSessionId.isEmpty()) {
        qCritical() << "The userSessionId is empty.";
        return;
    }
    if (m_userSessionId == userSessionId) {
        qCritical() << "The userSessionId is already set to this value.";
        return;
    }
    if (!m_userSessionId.isEmpty()) {
        qCritical() << "Attempt to change an already set m_userSessionId.";
        return;
    }
    m_userSessionId = userSessionId;
    // The worker lifts its limits before login on its own when it sends the answer that tells
    // of the session (which may leave before this call); this covers every other way to bind.
    emit userSessionBindingRequested();
    emit userSessionIdSet(this);
}

void TcpConnection::closeAfterFlush()
{
    CommitGate& gate = CommitGate::ofThisThread();
    if (!gate.isHolding()) {
        emit closeAfterFlushRequested();
        return;
    }
    // Behind the messages held before it, so that they still go first.
    const QPointer<TcpSocketWorker> worker = m_worker;
    gate.runWhenDurable([worker] { closeLater(worker); }, [worker] { closeLater(worker); });
}

void TcpConnection::sendToClient(const NetworkMessage& networkMessage)
{
    NetworkMessage* copy = networkMessage.clone();
    if (!copy) {
        return;
    }
    sendToClientWithDeletion(copy);
}

// Messages sent, and closes asked for, while the storage holds uncommitted writes wait for the
// commit (see CommitGate); when the writes are lost, the connection closes instead.
void TcpConnection::sendToClientWithDeletion(NetworkMessage* networkMessage)
{
    if (!networkMessage) {
        return;
    }
    const QSharedPointer<NetworkMessage> shared(networkMessage);
    CommitGate& gate = CommitGate::ofThisThread();
    if (!gate.isHolding()) {
        handOver(this, shared);
        return;
    }
    // Sent while this pass's writes are not yet in the file: a client told of them now could
    // be told of data that a crash takes away. Lost writes close the connection instead, so
    // that the client resynchronises rather than believe them.
    const QPointer<TcpSocketWorker> worker = m_worker;
    gate.runWhenDurable([worker, shared] { handOverLater(worker, shared); },
        [worker] {
            qWarning() << "Closing a connection whose messages announced lost writes";
            closeLater(worker);
        });
}

void TcpConnection::onNetworkMessageCreated(QSharedPointer<NetworkMessage> networkMessage)
{
    ThreadSanitizer::acquire(networkMessage.get());
    emit this->networkMessage(*networkMessage, this);
}

void TcpConnection::onDisconnectedFromHost()
{
    emit disconnectedFromHost(this);
}
