/*
 * Runs a TLS listener and a connection pool on the test's side of a loopback connection and
 * records what the pool publishes. A client's bytes pass through the listener's socket to a pooled
 * connection, and come out as a signal that appends to the received list. Tests wait on that list,
 * and connectionOf() uses it to match a client to its server-side connection by sending a ping
 * with an unused id.
 */
#include "server/tcp_connection/tests/TcpTransportFixture.h"

#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "qtaux_network/src/TcpListener.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

namespace tcp_connection_test {

// Port 0 lets the system choose a free port, which is read back for the clients. A failed
// assertion leaves the later pointers null, which TearDown() can still delete.
void TcpTransportFixture::SetUp()
{
    const test_support::TestCertificate& certificate = test_support::TestCertificate::instance();
    ASSERT_TRUE(certificate.isValid()) << certificate.error.toStdString();
    m_listener = new TcpListener(HostPort(QStringLiteral("127.0.0.1"), 0), certificate.certificate,
        certificate.key, nullptr);
    m_port = m_listener->serverPort();
    ASSERT_NE(m_port, 0);
    m_pool = new TcpConnectionPool(nullptr);
    QObject::connect(m_listener, &TcpListener::newDataFrameConnection, m_pool,
        &TcpConnectionPool::createConnection);
    QObject::connect(m_pool, &TcpConnectionPool::connectionCreated, m_pool,
        [this](TcpConnection* connection) { m_lastConnection = connection; });
    QObject::connect(m_pool, &TcpConnectionPool::networkMessage, m_pool,
        [this](const client_server_protocol::NetworkMessage& message, TcpConnection* connection) {
            // The signal lends the message only by reference, so the record keeps a clone of its
            // own. The connection is held by a QPointer and reads as null once it is gone.
            m_received.append(
                { QSharedPointer<client_server_protocol::NetworkMessage>(message.clone()),
                    connection });
        });
}

// The listener goes first, so that no new socket can reach a pool that is being destroyed.
void TcpTransportFixture::TearDown()
{
    delete m_listener;
    m_listener = nullptr;
    delete m_pool;
    m_pool = nullptr;
    // The workers' deferred deletion runs on their threads; stopping them waits for it.
    TcpConnectionPool::stopWorkerThreads();
}

// A failed connect is reported without ending the test, and the client is returned anyway, never
// null.
std::unique_ptr<TestProtocolClient> TcpTransportFixture::connectClient()
{
    auto client = std::make_unique<TestProtocolClient>();
    if (!client->connectToServer(m_port)) {
        ADD_FAILURE() << "TLS connect failed: " << client->errorText().toStdString();
    }
    return client;
}

TcpConnection* TcpTransportFixture::connectionOf(TestProtocolClient* client)
{
    // Ids count up from 1000001, which keeps them apart from small ids chosen by tests. The ping
    // is recorded like any other message, so each call also adds an entry to receivedPingIds() and
    // counts towards waitForReceivedCount().
    const int requestId = ++m_lastPingRequestId;
    client->send(client_server_protocol::TcpPingRequest(requestId, 0, 0));
    TcpConnection* connection = nullptr;
    test_support::waitUntil(
        [&] {
            for (const Received& received : m_received) {
                const auto* ping = dynamic_cast<const client_server_protocol::TcpPingRequest*>(
                    received.message.get());
                if (ping && ping->requestId() == requestId) {
                    connection = received.connection;
                    return true;
                }
            }
            return false;
        },
        10000);
    if (!connection) {
        ADD_FAILURE() << "the ping " << requestId << " did not arrive";
    }
    return connection;
}

QList<int> TcpTransportFixture::receivedPingIds() const
{
    QList<int> ids;
    for (const Received& received : m_received) {
        if (const auto* ping
            = dynamic_cast<const client_server_protocol::TcpPingRequest*>(received.message.get())) {
            ids.append(ping->requestId());
        }
    }
    return ids;
}

// The count is a total since the test began, not the number of new arrivals, so it returns true at
// once if enough are already recorded.
bool TcpTransportFixture::waitForReceivedCount(int count, int timeoutMs)
{
    return test_support::waitUntil([&] { return m_received.size() >= count; }, timeoutMs);
}

} // namespace tcp_connection_test
