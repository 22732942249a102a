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

namespace network_message_processor_impl {

using client_server_protocol::NetworkMessage;
using client_server_protocol::Request;
using client_server_protocol::ServerErrorEvent;

NetworkMessageProcessorImpl::NetworkMessageProcessorImpl(OrlimoServer* server, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_statistician(new NetworkMessageStatistician(this))
{
    m_statistician->setObjectName(QStringLiteral("[TCP] NetworkMessageStatistician"));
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

void NetworkMessageProcessorImpl::onNetworkMessage(
    const NetworkMessage& networkMessage, TcpConnection* connection)
{
    // Behind a login every message waits: without the session it brings, the login's answer
    // would come too late for any of them.
    if (connection && (networkMessage.isRequest() || connection->userSessionId().isEmpty())) {
        const auto held = m_heldConnections.find(connection->connectionId());
        if (held != m_heldConnections.end()) {
            holdBack(*held, networkMessage, connection);
            return;
        }
    }
    processMeasured(networkMessage, connection);
}

void NetworkMessageProcessorImpl::processMeasured(
    const NetworkMessage& networkMessage, TcpConnection* connection)
{
    m_statistician->onProcessingStarted();
    processNetworkMessage(networkMessage, connection);
    m_statistician->onProcessingFinished(networkMessage.type());
}

void NetworkMessageProcessorImpl::start(RequestHandler* handler, TcpConnection* connection)
{
    connect(handler, &RequestHandler::responseCreated, connection,
        &TcpConnection::sendToClientWithDeletion);
    handler->startAndDeleteLater();
    // Still alive here: a handler that answered has only scheduled its deletion.
    if (handler->isHoldingConnection())
        hold(connection, handler);
}

void NetworkMessageProcessorImpl::hold(TcpConnection* connection, RequestHandler* handler)
{
    const QByteArray connectionId = connection->connectionId();
    HeldConnection& held = m_heldConnections[connectionId];
    held.holder = handler;
    if (!held.connection) {
        held.connection = connection;
        held.connectionGone = connect(connection, &TcpConnection::isAboutToBeDestroyed, this,
            [this, connectionId] { m_heldConnections.remove(connectionId); });
    }
    // Whichever comes first; the second finds the hold gone.
    connect(handler, &RequestHandler::finalized, this,
        [this, connectionId, handler] { release(connectionId, handler); });
    connect(handler, &QObject::destroyed, this,
        [this, connectionId, handler] { release(connectionId, handler); });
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
    // On a later turn: the handler may be inside its own answer or its destructor. Requests
    // that arrive meanwhile still queue behind the waiting ones.
    QMetaObject::invokeMethod(
        this, [this, connectionId] { processHeldMessages(connectionId); }, Qt::QueuedConnection);
}

void NetworkMessageProcessorImpl::processHeldMessages(const QByteArray& connectionId)
{
    auto held = m_heldConnections.find(connectionId);
    while (held != m_heldConnections.end() && !held->holder) {
        if (held->waiting.isEmpty()) {
            disconnect(held->connectionGone);
            m_heldConnections.erase(held);
            return;
        }
        HeldConnection::Waiting next = held->waiting.takeFirst();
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
