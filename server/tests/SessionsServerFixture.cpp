/*
 * Runs a TLS server for each test and pairs each test client with the connection the server holds
 * for it. A handler on networkMessage appends to two parallel lists, one of message copies and one
 * of the connections they came in on. A new client sends a ping with its own id, and the
 * connection is looked up in those lists by that id. Binding to a session needs this connection,
 * so it comes after the ping. The counting helper uses a ping response as an end mark in the other
 * direction, from server to client.
 */
#include "server/tests/SessionsServerFixture.h"

#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "server/src/OrlimoServerConfig.h"
#include "server/src/SslArgs.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace sessions_test {

namespace {

// A request id no test uses for anything else marks the end of what was sent before it.
constexpr int kMarkerRequestId = 0x7ffffff0;

} // namespace

void SessionsServerFixture::SetUp()
{
    const test_support::TestCertificate& certificate = test_support::TestCertificate::instance();
    ASSERT_TRUE(certificate.isValid()) << certificate.error.toStdString();
    // Port 0 leaves the choice of a free port to the operating system, so test runs side by side
    // do not collide.
    const OrlimoServerConfig config(HostPort(QStringLiteral("127.0.0.1"), 0),
        SslArgs(certificate.certificatePath, certificate.keyPath, QString()), false,
        m_stack.databaseFilePathName() + QStringLiteral(".attachments"),
        webApiSessionTimeoutInSeconds(), mobileSessionTimeoutInSeconds());
    m_server = new OrlimoServer(config, engine(), nullptr);
    m_server->restartTcpUdpListeners();
    // The chosen port can be read only once the listeners have started. If it is still 0, set-up
    // stops here, since no client could connect.
    m_port = m_server->currentlyListeningHostPort().m_port;
    ASSERT_NE(m_port, 0);
    QObject::connect(m_server, &OrlimoServer::networkMessage, m_server,
        [this](const client_server_protocol::NetworkMessage& message, TcpConnection* connection) {
            // The signal hands over a reference, so a clone is kept for tests that look at the
            // message after the handler has returned.
            m_received.append(
                QSharedPointer<client_server_protocol::NetworkMessage>(message.clone()));
            // Both lists grow together, so index i is the same message in each. The QPointer turns
            // null when its connection is destroyed.
            m_receivedOn.append(connection);
        });
}

void SessionsServerFixture::TearDown()
{
    // The handler writes to the fixture's lists, so the server goes while those lists still exist.
    delete m_server;
    m_server = nullptr;
}

UserSessionPool* SessionsServerFixture::pool() const { return m_server->userSessionPool(); }

UserSession* SessionsServerFixture::createSession(
    qint64 userId, ClientType clientType, const QString& clientDeviceToken)
{
    return pool()->createUserSession(userId, UserSessionUtil::generateUserSessionId(), clientType,
        clientDeviceToken, QString(), QByteArray(), false);
}

SessionsServerFixture::Client SessionsServerFixture::connectClient()
{
    Client result;
    result.client = std::make_unique<TestProtocolClient>();
    if (!result.client->connectToServer(m_port)) {
        ADD_FAILURE() << "TLS connect failed: " << result.client->errorText().toStdString();
        return result;
    }
    // The ids run 1, 2, 3 and so on, so a ping of an earlier client still in m_received cannot
    // match this one.
    const int requestId = ++m_lastPingRequestId;
    result.client->send(client_server_protocol::TcpPingRequest(requestId, 0, 0));
    // The result of the wait is not used: a time-out leaves the connection null, which is reported
    // below.
    test_support::waitUntil([&] {
        for (int i = 0; i < m_received.size(); ++i) {
            const auto* ping
                = dynamic_cast<const client_server_protocol::TcpPingRequest*>(m_received[i].get());
            if (ping && ping->requestId() == requestId) {
                result.connection = m_receivedOn[i];
                return true;
            }
        }
        return false;
    });
    EXPECT_FALSE(result.connection.isNull()) << "the server did not see the client's ping";
    return result;
}

SessionsServerFixture::Client SessionsServerFixture::connectClientFor(UserSession* session)
{
    Client result = connectClient();
    bind(result, session);
    return result;
}

void SessionsServerFixture::bind(const Client& client, UserSession* session)
{
    // After a failed connect this records a failure and returns instead of dereferencing null. The
    // session itself is not checked and must not be null.
    if (client.connection.isNull()) {
        ADD_FAILURE() << "no server-side connection to bind";
        return;
    }
    client.connection->setClientProtocolVersion(1);
    client.connection->setUserSessionId(session->userSessionId());
}

void SessionsServerFixture::inEventLoop(const std::function<void()>& call)
{
    bool done = false;
    QTimer::singleShot(0, [&] {
        call();
        done = true;
    });
    EXPECT_TRUE(test_support::waitUntil([&] { return done; }));
}

void SessionsServerFixture::spin(int millis)
{
    // The time is looked at between passes, so the last pass can overrun it; zero or less returns
    // without processing events.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < millis) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Returns -1 when there is no connection, a value no real count can equal.
int SessionsServerFixture::countOfTypeUpToMarker(const Client& client, NetworkMessageType type)
{
    if (client.connection.isNull()) {
        ADD_FAILURE() << "no server-side connection for the marker";
        return -1;
    }
    client.connection->sendToClient(
        client_server_protocol::TcpPingResponse(kMarkerRequestId, 0, 0));
    // Where a processor answers pings, the answers to the clients' own pings come first.
    QSharedPointer<client_server_protocol::TcpPingResponse> marker;
    // A client made by connectClient may first get the answer to its own ping, say id 1; that one
    // is dropped and the wait goes on. A null result ends the loop, so a lost marker cannot hang
    // the test.
    do {
        marker = client.client->waitFor<client_server_protocol::TcpPingResponse>(
            NetworkMessageType::TcpPingResponse);
    } while (!marker.isNull() && marker->requestId() != kMarkerRequestId);
    EXPECT_FALSE(marker.isNull()) << "the marker did not arrive";
    return client.client->countOfType(type);
}

} // namespace sessions_test
