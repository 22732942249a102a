/*
 * Forwards every call to an implementation object created under the same parent, so that callers
 * need none of its session, permission and handler headers. Client messages come in through
 * onNetworkMessage(). The other methods offer single stages of that path: a caller checks the
 * permission, creates a handler, connects its responseCreated signal and then starts it.
 */
#include "network_message_processor/src/NetworkMessageProcessor.h"

#include "network_message_processor/src/impl/NetworkMessageProcessorImpl.h"

NetworkMessageProcessor::NetworkMessageProcessor(OrlimoServer* server, QObject* parent)
    : QObject(parent)
    , m_impl(new network_message_processor_impl::NetworkMessageProcessorImpl(server, parent))
{ }

// The implementation belongs to the parent, which may destroy it first.
NetworkMessageProcessor::~NetworkMessageProcessor() = default;

OrlimoServer* NetworkMessageProcessor::server() const { return m_impl->server(); }

RequestHandler* NetworkMessageProcessor::tryCreateRequestHandler(
    const client_server_protocol::Request& request) const
{
    return m_impl->tryCreateRequestHandler(request);
}

RequestHandler* NetworkMessageProcessor::tryCreateRequestHandler(
    const client_server_protocol::Request& request, qint64 userId,
    const QByteArray& userSessionId) const
{
    return m_impl->tryCreateRequestHandler(request, userId, userSessionId);
}

Permission NetworkMessageProcessor::checkPermission(
    const client_server_protocol::NetworkMessage& message, qint64 userId) const
{
    return m_impl->checkPermission(message, userId);
}

RequestResult NetworkMessageProcessor::handleStatelessRequest(
    const client_server_protocol::Request& request, qint64 userId) const
{
    return m_impl->handleStatelessRequest(request, userId);
}

// May return before the message is handled: behind a request that holds the connection, the
// implementation queues a clone.
void NetworkMessageProcessor::onNetworkMessage(
    const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection)
{
    m_impl->onNetworkMessage(networkMessage, connection);
}
