#include "network_message_processor/src/impl/NetworkMessageProcessorImpl.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "model/users_rooms/src/User.h"
#include "network_message_processor/src/RequestHandler.h"
#include "network_message_processor/src/impl/PermissionChecker.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"
#include "server/src/NetworkMessageStatistician.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionExpirer.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QTimer>

#include <cstdlib>
#include <cxxabi.h>

#include <algorithm>

namespace network_message_processor_impl {

namespace {

/// The class's own name, without its namespace; most handlers have no meta-object of their own.
QString classNameOf(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    const qsizetype cut = name.lastIndexOf(QStringLiteral("::"));
    return cut < 0 ? name : name.mid(cut + 2);
}

} // namespace

using client_server_protocol::NetworkMessage;
using client_server_protocol::Request;
using client_server_protocol::ServerErrorEvent;

NetworkMessageProcessorImpl::NetworkMessageProcessorImpl(OrlimoServer* server, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_statistician(new NetworkMessageStatistician(this))
    , m_stallSweep(new QTimer(this))
{
    m_statistician->setObjectName(QStringLiteral("[TCP] NetworkMessageStatistician"));
    m_clock.start();
    m_stallSweep->setInterval(std::max<qint64>(1, m_maxMillisWithoutProgress / 4));
    connect(m_stallSweep, &QTimer::timeout, this,
        &NetworkMessageProcessorImpl::closeStalledConnections);
}

NetworkMessageProcessorImpl::~NetworkMessageProcessorImpl() = default;

RequestHandler* NetworkMessageProcessorImpl::tryCreateRequestHandler(const Request& request) const
{
    return RequestHandlerFactory::tryCreateRequestHandler(request, m_server, QByteArray());
}

RequestHandler* NetworkMessageProcessorImpl::tryCreateRequestHandler(
    const Request& request, qint64 userId, const QByteArray& userSessionId) const
{
    return RequestHandlerFactory::tryCreateRequestHandler(
        request, userId, userSessionId, m_server, QByteArray());
}

Permission NetworkMessageProcessorImpl::checkPermission(
    const NetworkMessage& message, qint64 userId) const
{
    const Permission permission
        = PermissionChecker(userId, m_server->engine()).checkPermission(message);
    if (permission.isDenied()) {
        const User user = m_server->engine()->userEngine()->findUserByUserId(userId);
        const QString reason = permission.denialReason().isEmpty() ? QStringLiteral("Not specified")
                                                                   : permission.denialReason();
        qWarning().noquote() << QStringLiteral(
            "Permission denied, operation '%1', user '%2', denial reason: '%3'")
                                    .arg(message.type().name(),
                                        user.isNull() ? QString() : user.userName(), reason);
    }
    return permission;
}

RequestResult NetworkMessageProcessorImpl::handleStatelessRequest(
    const Request& /*request*/, qint64 /*userId*/) const
{
    return RequestResult(QStringLiteral("Unsupported"));
}

int NetworkMessageProcessorImpl::heldMessageCount() const
{
    int count = 0;
    for (const HeldConnection& held : m_heldConnections)
        count += int(held.waiting.size());
    return count;
}

RequestHandler* NetworkMessageProcessorImpl::holdingHandler(const QByteArray& connectionId) const
{
    const auto held = m_heldConnections.constFind(connectionId);
    return held == m_heldConnections.cend() ? nullptr : held->holder;
}

void NetworkMessageProcessorImpl::setMaxMillisWithoutProgress(qint64 millis)
{
    m_maxMillisWithoutProgress = millis;
    m_stallSweep->setInterval(std::max<qint64>(1, millis / 4));
}

void NetworkMessageProcessorImpl::onNetworkMessage(
    const NetworkMessage& networkMessage, TcpConnection* connection)
{
    if (connection) {
        const auto held = m_heldConnections.find(connection->connectionId());
        if (held != m_heldConnections.end()) {
            // Its client resynchronises on reconnecting; what it sent meanwhile has lost its
            // place behind the request that failed.
            if (held->isClosed)
                return;
            // Behind a login every message waits: without the session it brings, the login's
            // answer would come too late for any of them.
            if (networkMessage.isRequest() || connection->userSessionId().isEmpty()) {
                holdBack(*held, networkMessage, connection);
                return;
            }
        }
    }
    processMeasured(networkMessage, connection);
}

void NetworkMessageProcessorImpl::processMeasured(
    const NetworkMessage& networkMessage, TcpConnection* connection)
{
    m_statistician->onProcessingStarted();
    try {
        processNetworkMessage(networkMessage, connection);
    } catch (...) {
        // The message gets no answer, and those behind it would be answered out of turn: the
        // connection closes instead. The failure goes on to the event dispatch, which treats
        // the pass as lost.
        if (connection) {
            qWarning().noquote() << QStringLiteral(
                "Closing a connection whose message failed; type=%1, peer=%2")
                                        .arg(networkMessage.type().name(),
                                            connection->peerAddress().toString());
            closeConnection(heldEntry(connection));
        }
        throw;
    }
    m_statistician->onProcessingFinished(networkMessage.type());
}

void NetworkMessageProcessorImpl::start(RequestHandler* handler, TcpConnection* connection)
{
    connect(handler, &RequestHandler::responseCreated, connection,
        &TcpConnection::sendToClientWithDeletion);
    try {
        handler->startAndDeleteLater();
    } catch (...) {
        // It will never answer, and nothing else owns it.
        if (!handler->isFinalized())
            handler->deleteLater();
        throw;
    }
    // Still alive here: a handler that answered has only scheduled its deletion.
    if (handler->isHoldingConnection())
        hold(connection, handler);
}

NetworkMessageProcessorImpl::HeldConnection& NetworkMessageProcessorImpl::heldEntry(
    TcpConnection* connection)
{
    const QByteArray connectionId = connection->connectionId();
    HeldConnection& held = m_heldConnections[connectionId];
    if (!held.connection) {
        held.connection = connection;
        held.connectionGone = connect(connection, &TcpConnection::isAboutToBeDestroyed, this,
            [this, connectionId] { m_heldConnections.remove(connectionId); });
    }
    if (!m_stallSweep->isActive())
        m_stallSweep->start();
    return held;
}

void NetworkMessageProcessorImpl::hold(TcpConnection* connection, RequestHandler* handler)
{
    const QByteArray connectionId = connection->connectionId();
    HeldConnection& held = heldEntry(connection);
    held.holder = handler;
    held.holderType = &typeid(*handler);
    held.progressMillis = m_clock.elapsed();
    connect(handler, &RequestHandler::progressed, this, [this, connectionId, handler] {
        const auto found = m_heldConnections.find(connectionId);
        if (found != m_heldConnections.end() && found->holder == handler)
            found->progressMillis = m_clock.elapsed();
    });
    connect(handler, &RequestHandler::finalized, this,
        [this, connectionId, handler] { release(connectionId, handler); });
    // After its answer, the hold is gone already. Before it, the request would never be
    // answered: its connection closes instead.
    connect(handler, &QObject::destroyed, this, [this, connectionId, handler] {
        const auto held = m_heldConnections.find(connectionId);
        if (held == m_heldConnections.end() || held->holder != handler)
            return;
        qWarning().noquote() << QStringLiteral(
            "Closing a connection whose held request went unanswered; "
            "handler=%1, peer=%2")
                                    .arg(classNameOf(*held->holderType),
                                        held->connection
                                            ? held->connection->peerAddress().toString()
                                            : QString());
        closeConnection(*held);
    });
}

void NetworkMessageProcessorImpl::holdBack(
    HeldConnection& held, const NetworkMessage& networkMessage, TcpConnection* connection)
{
    // No bound of its own: the hold keeps the connection's reading within its bound.
    held.waiting.append(
        HeldConnection::Waiting { QSharedPointer<NetworkMessage>(networkMessage.clone()),
            std::make_shared<ReceivedMessageHold>(connection->holdReceivedMessage()) });
}

void NetworkMessageProcessorImpl::release(
    const QByteArray& connectionId, const RequestHandler* handler)
{
    const auto held = m_heldConnections.find(connectionId);
    if (held == m_heldConnections.end() || held->holder != handler)
        return;
    held->holder = nullptr;
    held->progressMillis = m_clock.elapsed();
    // On a later turn: the handler may be inside its own answer or its destructor. Requests
    // that arrive meanwhile still queue behind the waiting ones.
    QMetaObject::invokeMethod(
        this, [this, connectionId] { processHeldMessages(connectionId); }, Qt::QueuedConnection);
}

void NetworkMessageProcessorImpl::processHeldMessages(const QByteArray& connectionId)
{
    auto held = m_heldConnections.find(connectionId);
    while (held != m_heldConnections.end() && !held->holder && !held->isClosed) {
        if (held->waiting.isEmpty()) {
            disconnect(held->connectionGone);
            m_heldConnections.erase(held);
            if (m_heldConnections.isEmpty())
                m_stallSweep->stop();
            return;
        }
        // Taken out first: should its processing raise, it is not taken again, and the rest
        // go with the connection that its failure closes.
        HeldConnection::Waiting next = held->waiting.takeFirst();
        held->progressMillis = m_clock.elapsed();
        TcpConnection* connection = held->connection;
        if (next.message)
            processMeasured(*next.message, connection);
        // Counted until handled, so that the worker reads the next one only now.
        next.hold->reset();
        // The processing may have held the connection again (the entry moves nowhere, but the
        // table is looked up afresh all the same).
        held = m_heldConnections.find(connectionId);
    }
}

void NetworkMessageProcessorImpl::closeConnection(HeldConnection& held)
{
    if (held.isClosed)
        return;
    held.isClosed = true;
    // A handler still at work answers into a connection that drops it; the holds of what
    // waits end here, so that the backlog no longer counts them.
    held.holder = nullptr;
    held.waiting.clear();
    if (held.connection)
        held.connection->closeAfterFlush();
}

void NetworkMessageProcessorImpl::closeStalledConnections()
{
    const qint64 now = m_clock.elapsed();
    for (HeldConnection& held : m_heldConnections) {
        if (held.isClosed || now - held.progressMillis < m_maxMillisWithoutProgress)
            continue;
        qint64 userId = -1;
        if (held.connection) {
            if (const UserSession* session
                = m_server->userSessionPool()->findUserSessionByUserSessionId(
                    held.connection->userSessionId())) {
                userId = session->userId();
            }
        }
        qCritical().noquote() << QStringLiteral(
            "Closing a connection whose requests made no progress for %1 ms; "
            "waitedFor=%2, queued=%3, peer=%4, userId=%5")
                                     .arg(QString::number(now - held.progressMillis),
                                         held.holder ? classNameOf(*held.holderType)
                                                     : QStringLiteral("its queued requests"),
                                         QString::number(held.waiting.size()),
                                         held.connection ? held.connection->peerAddress().toString()
                                                         : QString(),
                                         QString::number(userId));
        closeConnection(held);
    }
    if (m_heldConnections.isEmpty())
        m_stallSweep->stop();
}

void NetworkMessageProcessorImpl::processNetworkMessage(
    const NetworkMessage& networkMessage, TcpConnection* connection)
{
    if (!connection) {
        return;
    }
    const auto* request
        = networkMessage.isRequest() ? dynamic_cast<const Request*>(&networkMessage) : nullptr;
    if (request) {
        if (RequestHandler* handler = RequestHandlerFactory::tryCreateRequestHandler(
                *request, m_server, connection->connectionId())) {
            start(handler, connection);
            return;
        }
    }

    UserSession* session
        = m_server->userSessionPool()->findUserSessionByUserSessionId(connection->userSessionId());
    if (!session) {
        connection->sendToClient(
            ServerErrorEvent(QStringLiteral("You need to login first to perform this action: ")
                + networkMessage.toStringBounded()));
        return;
    }

    // Every message of a logged-in session keeps it alive, the refused ones too.
    session->userSessionExpirer()->onUserSessionAccessedByClient();

    const Permission permission = checkPermission(networkMessage, session->userId());
    if (permission.isDenied()) {
        if (request) {
            const QSharedPointer<client_server_protocol::Response> errorResponse
                = NetworkMessage::createErrorResponse(
                    *request, client_server_protocol::ResponseError(permission.displayText()));
            if (errorResponse) {
                connection->sendToClient(*errorResponse);
                return;
            }
        }
        connection->sendToClient(ServerErrorEvent(permission.displayText()));
        return;
    }

    if (request) {
        if (RequestHandler* handler
            = RequestHandlerFactory::tryCreateRequestHandler(*request, session->userId(),
                session->userSessionId(), m_server, connection->connectionId())) {
            start(handler, connection);
            return;
        }
    }

    dispatchToStaticHandler(networkMessage, session, connection);
}

void NetworkMessageProcessorImpl::dispatchToStaticHandler(
    const NetworkMessage& networkMessage, UserSession* session, TcpConnection* connection)
{
    // The relays of attachment checksum progress (46), camera snapshots (51), typing (52),
    // screen sharing end (135), scalable-video confirmations (166) and remote input (171) come
    // with their handler areas; a type without one is unhandled.
    const StaticMessageHandler handler = RequestHandlerFactory::tables().staticHandlers.value(
        networkMessage.type().value(), nullptr);
    if (handler) {
        handler(networkMessage, m_server, session, connection);
        return;
    }
    connection->sendToClient(ServerErrorEvent(
        QStringLiteral("Unhandled case: ") + QString::number(int(networkMessage.type().value()))));
}

} // namespace network_message_processor_impl
