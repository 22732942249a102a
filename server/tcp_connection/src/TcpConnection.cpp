#include "server/tcp_connection/src/TcpConnection.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "foundation/commit_gate/src/CommitGate.h"
#include "foundation/prime/src/RandomUtil.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "server/tcp_connection/src/impl/ConnectionInbox.h"
#include "server/tcp_connection/src/impl/OutgoingFrame.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerThreadPool.h"

#include <QDebug>
#include <QMetaType>
#include <QPointer>
#include <QTcpSocket>

#include <utility>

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

using tcp_connection_impl::ConnectionInbox;
using tcp_connection_impl::OutgoingFrame;
using tcp_connection_impl::WorkerRoute;

QSharedPointer<const OutgoingFrame> frameOf(NetworkMessage* networkMessage)
{
    return QSharedPointer<const OutgoingFrame>::create(
        QSharedPointer<const NetworkMessage>(networkMessage));
}

// Messages sent, and closes asked for, while the storage holds uncommitted writes wait for the
// commit (see CommitGate); when the writes are lost, the connections close instead. A client
// told of them now could be told of data that a crash takes away; a closed one resynchronises
// rather than believe them. The routes, not the connections, are kept: a connection may be gone
// by the commit (a session ended in the same pass), its worker is kept until then.
void sendWhenDurable(const QList<WorkerRoute>& routes, QSharedPointer<const OutgoingFrame> frame)
{
    CommitGate::ofThisThread().runWhenDurable(
        [routes, frame] {
            for (const WorkerRoute& route : routes) {
                route.send(frame);
            }
        },
        [routes] {
            for (const WorkerRoute& route : routes) {
                qWarning() << "Closing a connection whose messages announced lost writes";
                route.closeAfterFlush();
            }
        });
}

} // namespace

TcpConnection::TcpConnection(QTcpSocket* socket, QObject* parent)
    : QObject(parent)
    , m_connectionId(RandomUtil::randomByteArray(16))
{
    Q_UNUSED(kSharedMessageMetaTypeId);
    auto* worker = new TcpSocketWorker(socket);
    m_route.worker = worker;
    m_peerAddress = socket->peerAddress();

    // Connected before the worker moves, so that every connection exists before its thread
    // runs anything of it.
    connect(this, &TcpConnection::userSessionBindingRequested, worker,
        &TcpSocketWorker::onUserSessionBound);
    // What the worker receives reaches this thread through its inbox, which bounds how much
    // of it one pass of this thread's event loop takes, and how much of it may wait here.
    worker->setReceiver(ConnectionInbox::ofThisThread(), QPointer<TcpConnection>(this));
    m_backlog = worker->receiveBacklog();
    m_route.backlog = m_backlog;
    m_route.thread = TcpSocketWorkerThreadPool::global()->startInWorkerThread(worker);
    qDebug() << "TcpConnection created";
}

TcpConnection::~TcpConnection()
{
    emit isAboutToBeDestroyed(this);
    ConnectionInbox::ofThisThread()->forget(m_backlog);
    if (TcpSocketWorker* const live = m_route.worker) {
        // Cut here, while the worker surely lives: left to this object's base destructor, the
        // cut would race the worker's own destruction on its thread (Qt's locks order the two,
        // but the worker's memory is freed there while it is read here).
        QObject::disconnect(live, nullptr, this, nullptr);
        QObject::disconnect(this, nullptr, live, nullptr);
        // The worker is freed on its thread, after this thread last touched it; after the
        // messages held for it, when there are any, so that they still go out once committed.
        ThreadSanitizer::release(live);
        // Through the worker's queue of deliveries, so that it also goes behind frames a release
        // has gathered for it.
        const WorkerRoute route = m_route;
        const auto release = [route] { route.release(); };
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

void TcpConnection::setAwaitingAnswer(bool isAwaitingAnswer)
{
    emit awaitingAnswerChanged(isAwaitingAnswer);
}

void TcpConnection::closeAfterFlush()
{
    CommitGate& gate = CommitGate::ofThisThread();
    if (!gate.isHolding()) {
        m_route.closeAfterFlush();
        return;
    }
    // Behind the messages held before it, so that they still go first.
    const WorkerRoute route = m_route;
    gate.runWhenDurable([route] { route.closeAfterFlush(); }, [route] { route.closeAfterFlush(); });
}

void TcpConnection::abort() { m_route.abort(); }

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
    send(frameOf(networkMessage));
}

void TcpConnection::send(QSharedPointer<const OutgoingFrame> frame)
{
    if (!CommitGate::ofThisThread().isHolding()) {
        m_route.send(std::move(frame));
        return;
    }
    sendWhenDurable({ m_route }, std::move(frame));
}

void TcpConnection::sendToEach(
    const QList<TcpConnection*>& connections, const NetworkMessage& networkMessage)
{
    if (connections.isEmpty()) {
        return;
    }
    NetworkMessage* copy = networkMessage.clone();
    if (!copy) {
        return;
    }
    QSharedPointer<const OutgoingFrame> frame = frameOf(copy);
    QList<WorkerRoute> routes;
    routes.reserve(connections.size());
    for (const TcpConnection* connection : connections) {
        if (connection) {
            routes.append(connection->m_route);
        }
    }
    if (!CommitGate::ofThisThread().isHolding()) {
        for (const WorkerRoute& route : std::as_const(routes)) {
            route.send(frame);
        }
        return;
    }
    // One held action for the whole fan-out, not one per recipient.
    sendWhenDurable(routes, std::move(frame));
}

void TcpConnection::onNetworkMessageCreated(QSharedPointer<NetworkMessage> networkMessage)
{
    emit this->networkMessage(*networkMessage, this);
}

void TcpConnection::onDisconnectedFromHost() { emit disconnectedFromHost(this); }

void TcpConnection::resumeReading() { m_route.resumeReading(); }

ReceivedMessageHold TcpConnection::holdReceivedMessage()
{
    ReceivedMessageHold hold;
    hold.m_backlog = ConnectionInbox::ofThisThread()->holdCurrent(this, &hold.m_bytes);
    return hold;
}

ReceivedMessageHold::ReceivedMessageHold(ReceivedMessageHold&& other) noexcept
    : m_backlog(std::move(other.m_backlog))
    , m_bytes(std::exchange(other.m_bytes, 0))
{ }

ReceivedMessageHold& ReceivedMessageHold::operator=(ReceivedMessageHold&& other) noexcept
{
    if (this != &other) {
        reset();
        m_backlog = std::move(other.m_backlog);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

ReceivedMessageHold::~ReceivedMessageHold() { reset(); }

void ReceivedMessageHold::reset()
{
    if (m_backlog) {
        ConnectionInbox::ofThisThread()->release(m_backlog, m_bytes);
        m_backlog.reset();
        m_bytes = 0;
    }
}
