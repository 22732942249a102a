#pragma once

#include "network_message_processor/src/RequestResult.h"
#include "permissions/src/Permission.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QtGlobal>

#include <memory>

class NetworkMessageStatistician;
class OrlimoServer;
class RequestHandler;
class UserSession;

namespace client_server_protocol {
class NetworkMessage;
class Request;
} // namespace client_server_protocol

namespace network_message_processor_impl {

/// The work of NetworkMessageProcessor; see there. Main thread only.
///
/// While a request handler of a connection holds it (RequestHandler::setHoldsConnection), the
/// connection's later requests wait here and are processed in order once it has answered or
/// has gone. Other messages are not held, unless the connection has no session yet (behind a
/// login): they would only be refused for the want of one. A waiting message stays counted
/// against what its connection may have waiting (ReceivedMessageHold), so the connection's worker
/// stops reading at that bound and reads again as they drain: however many requests a client
/// pipelines, none is refused and the connection is not closed for them.
class NetworkMessageProcessorImpl : public QObject
{
    Q_OBJECT

public:
    NetworkMessageProcessorImpl(OrlimoServer* server, QObject* parent);
    ~NetworkMessageProcessorImpl() override;

    OrlimoServer* server() const { return m_server; }
    NetworkMessageStatistician* statistician() const { return m_statistician; }

    RequestHandler* tryCreateRequestHandler(const client_server_protocol::Request& request) const;
    RequestHandler* tryCreateRequestHandler(const client_server_protocol::Request& request,
        qint64 userId, const QByteArray& userSessionId) const;
    Permission checkPermission(
        const client_server_protocol::NetworkMessage& message, qint64 userId) const;
    RequestResult handleStatelessRequest(
        const client_server_protocol::Request& request, qint64 userId) const;
    /// Requests waiting behind a holding handler, over all connections.
    int heldMessageCount() const;

public slots:
    void onNetworkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);

private:
    /// A connection whose requests wait behind a handler; by connection id.
    struct HeldConnection
    {
        QPointer<TcpConnection> connection;
        /// Compared only: null once the handler has answered or gone.
        const RequestHandler* holder = nullptr;
        struct Waiting
        {
            QSharedPointer<client_server_protocol::NetworkMessage> message;
            // Shared: the table's values are copyable; only the one in the table holds it.
            std::shared_ptr<ReceivedMessageHold> hold;
        };
        QList<Waiting> waiting;
        QMetaObject::Connection connectionGone;
    };

    void processMeasured(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);
    void processNetworkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);
    /// Connects the handler's answer to the connection and starts it; holds the connection when
    /// the handler asks for it.
    void start(RequestHandler* handler, TcpConnection* connection);
    void hold(TcpConnection* connection, RequestHandler* handler);
    void holdBack(HeldConnection& held,
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);
    void release(const QByteArray& connectionId, const RequestHandler* handler);
    /// Processes the waiting requests in order until one holds the connection again.
    void processHeldMessages(const QByteArray& connectionId);
    /// A granted message that no request handler serves: its static handler, or "Unhandled case".
    void dispatchToStaticHandler(const client_server_protocol::NetworkMessage& networkMessage,
        UserSession* session, TcpConnection* connection);

    OrlimoServer* m_server;
    NetworkMessageStatistician* m_statistician;
    QHash<QByteArray, HeldConnection> m_heldConnections;
};

} // namespace network_message_processor_impl
