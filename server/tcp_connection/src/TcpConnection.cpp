#include "server/tcp_connection/src/TcpConnection.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "foundation/prime/src/RandomUtil.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerThreadPool.h"

#include <QDebug>
#include <QMetaType>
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
        // The worker is freed on its thread, after this thread last touched it.
        ThreadSanitizer::release(m_worker);
        m_worker->deleteLater();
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
    emit userSessionIdSet(this);
}

void TcpConnection::closeAfterFlush()
{
    emit closeAfterFlushRequested();
}

void TcpConnection::sendToClient(const NetworkMessage& networkMessage)
{
    NetworkMessage* copy = networkMessage.clone();
    if (!copy) {
        return;
    }
    sendToClientWithDeletion(copy);
}

void TcpConnection::sendToClientWithDeletion(NetworkMessage* networkMessage)
{
    if (!networkMessage) {
        return;
    }
    const QSharedPointer<NetworkMessage> shared(networkMessage);
    // The queued call orders the hand-over inside Qt, where ThreadSanitizer cannot see it.
    ThreadSanitizer::release(networkMessage);
    emit sendToClientWithDeletionRequested(shared);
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
