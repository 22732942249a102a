#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "network_message_processor/src/RequestResult.h"
#include "permissions/src/Permission.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

class OrlimoServer;
class RequestHandler;
class TcpConnection;

namespace network_message_processor_impl {
class NetworkMessageProcessorImpl;
}

/// The single entry of every message a binary-protocol client sends: session lookup, expiry,
/// permission check, then the request's handler or the message's static handler; every refusal
/// is answered, and a message whose handling raises closes its connection. Also creates
/// handlers for the web API. Main thread only.
///
/// The implementation is created with the same parent, which owns it; the facade does not.
class NetworkMessageProcessor : public QObject
{
    Q_OBJECT

public:
    NetworkMessageProcessor(OrlimoServer* server, QObject* parent);
    ~NetworkMessageProcessor() override;

    OrlimoServer* server() const;

    /// A session-free handler for a request that needs no login (connection id empty), not
    /// started; null for any other type. No session lookup, no permission check.
    RequestHandler* tryCreateRequestHandler(const client_server_protocol::Request& request) const;
    /// A handler for a logged-in user's request (connection id empty), not started; null for a
    /// type without one. The caller checks the permission first.
    RequestHandler* tryCreateRequestHandler(const client_server_protocol::Request& request,
        qint64 userId, const QByteArray& userSessionId) const;
    /// The permission rules' decision, with the warning log of a denial.
    Permission checkPermission(
        const client_server_protocol::NetworkMessage& message, qint64 userId) const;

    /// Serves no request type: always the error text "Unsupported".
    Q_INVOKABLE RequestResult handleStatelessRequest(
        const client_server_protocol::Request& request, qint64 userId) const;

public slots:
    void onNetworkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);

private:
    // Owned by the parent, which may destroy it before the facade.
    QPointer<network_message_processor_impl::NetworkMessageProcessorImpl> m_impl;
};
