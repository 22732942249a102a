#pragma once

#include "network_message_processor/src/RequestResult.h"
#include "permissions/src/Permission.h"

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

class NetworkMessageStatistician;
class OrlimoServer;
class RequestHandler;
class TcpConnection;
class UserSession;

namespace client_server_protocol {
class NetworkMessage;
class Request;
} // namespace client_server_protocol

namespace network_message_processor_impl {

/// The work of NetworkMessageProcessor; see there. Main thread only.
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

public slots:
    void onNetworkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);

private:
    void processNetworkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);
    /// Connects the handler's answer to the connection and starts it.
    static void start(RequestHandler* handler, TcpConnection* connection);
    /// A granted message that no request handler serves: its static handler, or "Unhandled case".
    void dispatchToStaticHandler(const client_server_protocol::NetworkMessage& networkMessage,
        UserSession* session, TcpConnection* connection);

    OrlimoServer* m_server;
    NetworkMessageStatistician* m_statistician;
};

} // namespace network_message_processor_impl
