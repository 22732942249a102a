#include "network_message_processor/tests/ProcessorServerFixture.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "network_message_processor/src/NetworkMessageProcessor.h"
#include "server/src/OrlimoServer.h"
#include "server/tcp_connection/src/TcpConnection.h"

namespace network_message_processor_test {

void ProcessorServerFixture::SetUp()
{
    SessionsServerFixture::SetUp();
    ASSERT_NE(server(), nullptr);
    // As the application shell does; the server, as parent, owns both halves.
    m_processor = new NetworkMessageProcessor(server(), server());
    QObject::connect(server(), &OrlimoServer::networkMessage, m_processor,
        &NetworkMessageProcessor::onNetworkMessage);
}

ProcessorServerFixture::Client ProcessorServerFixture::connectLoggedIn(qint64 userId)
{
    Client client = connectClientFor(createSession(userId));
    // Whatever answered connectClient's ping has arrived once the marker has; drop it.
    countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent);
    client.client->clearMessages();
    return client;
}

QString ProcessorServerFixture::nextServerError(const Client& client)
{
    const auto event = next<client_server_protocol::ServerErrorEvent>(
        client, NetworkMessageType::ServerErrorEvent);
    return event ? event->explanation() : QStringLiteral("<none>");
}

} // namespace network_message_processor_test
