/*
 * Runs the whole server on a real engine and a temporary database, and checks it from outside with
 * real sockets. The tests cover the order of its parts, listener restarts, the routing of sockets
 * and of key changes, shutdown, and the certificate it serves. The fixture records connections
 * entering the pool and messages the server emits, and the tests wait for these records to grow. A
 * server does not listen until restartTcpUdpListeners() is called, so that call must come before a
 * client connects. The engine has to outlive the server.
 */
#include "server/src/OrlimoServer.h"

#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "directory_sync/src/DirectoryServerSynchronizer.h"
#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"
#include "push_notification_sender/src/PushNotificationSender.h"
#include "qtaux_network/src/TcpListener.h"
#include "server/src/CanUsersChangePasswordChangeWatcher.h"
#include "server/src/EngineEventHandler.h"
#include "server/src/IntercomSummaryManager.h"
#include "server/src/OrlimoServerConfig.h"
#include "server/src/OrlimoServerHealthProbe.h"
#include "server/src/PresenceStatusManager.h"
#include "server/src/SslArgs.h"
#include "server/src/SslCertificateManager.h"
#include "server/src/UdpDatagramProcessorHandler.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionInfoWatcher.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionPreserver.h"
#include "server/src/UsersIntercomPermissionsChangeWatcher.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "server/tcp_connection/tests/TestProtocolClient.h"
#include "server/tests/OrlimoServerTestFixture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

using client_server_protocol::NetworkMessage;
using client_server_protocol::NetworkMessageType;
using server_test::ServerEngineStack;
using tcp_connection_test::TestProtocolClient;
using test_support::TempDir;
using test_support::TestCertificate;
using test_support::waitUntil;

// An upper limit, not a delay: the waits that use it end as soon as their condition holds.
constexpr int kFileChangeTimeoutMs = 15000;

// Port 0 lets the system choose a free port, so tests do not collide with each other or with a
// running server. The last two numbers are session timeouts in seconds: 1800 (30 minutes) for the
// web API and 604800 (7 days) for mobile.
OrlimoServerConfig makeConfig(const QString& host, const SslArgs& sslArgs, const TempDir& dir)
{
    return OrlimoServerConfig(HostPort(host, 0), sslArgs, false,
        dir.filePath(QStringLiteral("attachments")), 1800, 604800);
}

// A server on a real engine over a temporary database whose saved self-signed certificate is
// the tests' certificate, so that the test client trusts it and nothing waits for a generation.
class OrlimoServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestCertificate::instance().isValid())
            << TestCertificate::instance().error.toStdString();
        m_stack = std::make_unique<ServerEngineStack>(m_dir.filePath(QStringLiteral("test.db")));
        // This must happen before createServer(), because a server reads the saved certificate
        // while it is being constructed.
        server_test::storeAsSelfSignedCertificate(m_stack->engine(),
            SslCertificate(
                TestCertificate::instance().certificate, TestCertificate::instance().key));
    }

    void TearDown() override
    {
        // The order matters: clients first, then the server, then the engine the server works on.
        // A test that has already deleted the server must set the pointer to null, or it would be
        // deleted twice here. The temporary directory is a member and so is removed later still.
        m_clients.clear();
        delete m_server;
        m_stack.reset();
    }

    // Creates the server without starting it. Connections and messages are recorded from the
    // start, and both handlers have the server as context object, so they end with it.
    void createServer(
        const QString& host = QStringLiteral("127.0.0.1"), const SslArgs& sslArgs = SslArgs())
    {
        m_server = new OrlimoServer(makeConfig(host, sslArgs, m_dir), m_stack->engine(), nullptr);
        QObject::connect(m_server->tcpConnectionPool(), &TcpConnectionPool::connectionCreated,
            m_server, [this](TcpConnection* connection) { m_connections.append(connection); });
        QObject::connect(m_server, &OrlimoServer::networkMessage, m_server,
            [this](const NetworkMessage& message, TcpConnection* connection) {
                m_received.append({ message.type().value(), connection });
            });
    }

    // Valid only after the listeners were started; with a configured port 0 the real number is
    // known from then on.
    quint16 port() const { return m_server->currentlyListeningHostPort().m_port; }

    /// A client whose server-side connection is in the pool; null on failure. The port hands a
    /// socket over once its first bytes inside TLS show a data frame, so the client sends one.
    TestProtocolClient* connectClient()
    {
        auto client = std::make_unique<TestProtocolClient>();
        // The count is taken before connecting, so that growth beyond it can only come from a
        // later connection.
        const int before = int(m_connections.size());
        if (!client->connectToServer(port())) {
            ADD_FAILURE() << client->errorText().toStdString();
            return nullptr;
        }
        // Without this ping the socket would stay outside the pool and the wait below would time
        // out.
        client->send(client_server_protocol::TcpPingRequest(1, 1, 0));
        if (!waitUntil([&] { return m_connections.size() > before; })) {
            ADD_FAILURE() << "no connection reached the pool";
            return nullptr;
        }
        // The fixture keeps ownership; callers get a plain pointer that stays valid until
        // TearDown().
        m_clients.push_back(std::move(client));
        return m_clients.back().get();
    }

    /// Sends a ping and waits until the server re-emitted it for the given connection.
    bool pingArrives(TestProtocolClient* client, TcpConnection* connection)
    {
        // Messages recorded earlier are skipped, so an old ping does not count as the new one.
        const int before = int(m_received.size());
        client->send(client_server_protocol::TcpPingRequest(7, 1, 0));
        return waitUntil([&] {
            // The search covers all new entries and not just the last one, since messages from
            // other clients may arrive in between.
            for (int i = before; i < m_received.size(); ++i) {
                if (m_received[i].type == NetworkMessageType::TcpPingRequest
                    && m_received[i].connection == connection)
                    return true;
            }
            return false;
        });
    }

    struct Received
    {
        NetworkMessageType::Value type;
        // Becomes null when the connection is destroyed, so an old record cannot match a new
        // connection that happens to get the same address.
        QPointer<TcpConnection> connection;
    };

    TempDir m_dir;
    std::unique_ptr<ServerEngineStack> m_stack;
    OrlimoServer* m_server = nullptr;
    // In order of creation, so right after connectClient() the last entry is the server side of
    // that client.
    QList<QPointer<TcpConnection>> m_connections;
    QList<Received> m_received;
    std::vector<std::unique_ptr<TestProtocolClient>> m_clients;
};

// The engine-event listeners react in creation order, so the order is part of the behaviour.
TEST_F(OrlimoServerTest, CreatesItsPartsInOrderAsItsChildren)
{
    createServer();
    // Qt lists children in the order in which they were added, which makes the order of creation
    // visible here.
    const QObjectList children = m_server->children();
    QStringList names;
    for (QObject* child : children)
        names.append(QString::fromLatin1(child->metaObject()->className()));
    const std::string shown = names.join(' ').toStdString();

    const QList<QObject*> expectedOrder = { m_server->tcpConnectionPool(),
        m_server->userSessionPool(), m_server->presenceStatusManager(),
        m_server->intercomSummaryManager(), m_server->pushNotificationSender(),
        m_server->healthProbe(), m_server->findChild<SslCertificateManager*>(),
        m_server->findChild<UserSessionInfoWatcher*>(),
        m_server->findChild<UserSessionPreserver*>(), m_server->findChild<EngineEventHandler*>(),
        m_server->findChild<UsersIntercomPermissionsChangeWatcher*>(),
        m_server->findChild<CanUsersChangePasswordChangeWatcher*>(),
        m_server->findChild<UdpDatagramProcessorHandler*>(),
        m_server->findChild<DirectoryServerSynchronizer*>() };
    // Starting at -1 lets the first part stand at index 0. The indexes must rise but may leave
    // gaps, so other children between the parts are accepted. findChild() also searches deeper
    // levels; a part found there is not in this list, gets index -1 and fails the comparison.
    qsizetype previous = -1;
    for (QObject* part : expectedOrder) {
        ASSERT_NE(part, nullptr) << shown;
        const qsizetype index = children.indexOf(part);
        EXPECT_GT(index, previous) << part->metaObject()->className() << " in " << shown;
        previous = index;
    }
    // Nothing may be created after the synchronizer, not even a part missing from the list above.
    EXPECT_EQ(children.last(), expectedOrder.last()) << shown;

    EXPECT_EQ(m_server->engine(), m_stack->engine());
    EXPECT_EQ(m_server->config().mobileUserSessionTimeoutInSeconds(), 604800);
    EXPECT_EQ(m_server->config().webApiUserSessionTimeoutInSeconds(), 1800);
    EXPECT_GT(m_server->serverStartedUtcMillis(), 0);
    // Not listening until the shell asks for it.
    EXPECT_TRUE(m_server->currentlyListeningHostPort().m_isNull);
    EXPECT_EQ(m_server->findChild<TcpListener*>(), nullptr);
}

// A configured port 0 gets a port from the system on the first start, and every restart keeps
// the address and port in use, for the UDP socket too; connections already handed over stay
// open.
struct RestartCase
{
    // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    const char* host;
};

class OrlimoServerRestartTest : public OrlimoServerTest,
                                public ::testing::WithParamInterface<RestartCase>
{
};

TEST_P(OrlimoServerRestartTest, RestartKeepsTheAddressAndPortAndTheOpenConnections)
{
    createServer(QString::fromLatin1(GetParam().host));
    // Created before the first start, because the bind message of that start is counted below too.
    test_support::LogCapture log;
    m_server->restartTcpUdpListeners();
    const HostPort first = m_server->currentlyListeningHostPort();
    EXPECT_FALSE(first.m_isNull);
    EXPECT_EQ(first.m_host, QString::fromLatin1(GetParam().host));
    // A port of 0 would mean that the configured value was reported in place of the one the system
    // assigned.
    ASSERT_NE(first.m_port, 0);

    TestProtocolClient* before = connectClient();
    ASSERT_NE(before, nullptr);
    // Kept for the end of the test, where last() already refers to the second client's connection.
    QPointer<TcpConnection> beforeConnection = m_connections.last();
    ASSERT_TRUE(pingArrives(before, beforeConnection));

    // Twice in a row, so that a restart is also tested when it follows another one at once.
    m_server->restartTcpUdpListeners();
    m_server->restartTcpUdpListeners();
    EXPECT_EQ(m_server->currentlyListeningHostPort().toHostPortString(), first.toHostPortString());
    // Counted directly after the calls, without waiting, so a replaced listener must already be
    // gone and not merely scheduled for deletion.
    EXPECT_EQ(m_server->findChildren<TcpListener*>().size(), 1);

    // The UDP socket follows on the same port number, once per restart.
    const QString udpBound = QStringLiteral("Successfully bound to ") + first.toHostPortString()
        + QStringLiteral(". Waiting for incoming datagrams.");
    // One start and two restarts make three messages. They may arrive later than the calls return,
    // hence the wait.
    EXPECT_TRUE(waitUntil([&] { return log.texts().filter(udpBound).size() >= 3; }))
        << log.texts().join('\n').toStdString();
    EXPECT_EQ(log.criticalCount(QStringLiteral("Failed to bind UDP socket to:")), 0);

    TestProtocolClient* after = connectClient();
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(pingArrives(after, m_connections.last()));
    EXPECT_TRUE(before->isConnected());
    // An open socket alone would not prove much; the ping shows that the server still reads from
    // the old connection and reports it as the same object.
    EXPECT_TRUE(pingArrives(before, beforeConnection));
}

INSTANTIATE_TEST_SUITE_P(Hosts, OrlimoServerRestartTest,
    ::testing::Values(
        RestartCase { "Loopback", "127.0.0.1" }, RestartCase { "Wildcard", "0.0.0.0" }),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

TEST_F(OrlimoServerTest, HandsPlainHttpSocketsToItsSignal)
{
    createServer();
    m_server->restartTcpUdpListeners();
    // The spy stores signal arguments as QVariant, so the pointer type is registered before the
    // spy is created.
    qRegisterMetaType<QTcpSocket*>();
    QSignalSpy http(m_server, &OrlimoServer::newHttpConnection);
    QTcpSocket socket;
    // A plain socket without TLS, on the same port that the TLS clients use.
    socket.connectToHost(QStringLiteral("127.0.0.1"), port());
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The signal may have arrived already, and wait() reacts only to a further emission, so the
    // count is checked first.
    ASSERT_TRUE(http.count() > 0 || http.wait(5000));
    auto* handedOver = http.first().first().value<QTcpSocket*>();
    ASSERT_NE(handedOver, nullptr);
    // The receiver owns the socket; nobody else here takes it.
    delete handedOver;
}

// The UDP key goes to the session's most recently bound connection only.
TEST_F(OrlimoServerTest, UdpKeyChangeGoesToTheMostRecentlyBoundConnectionOnly)
{
    createServer();
    m_server->restartTcpUdpListeners();
    UserSession* session = m_server->userSessionPool()->createUserSession(1, QByteArray(32, 's'),
        ClientType::LinuxDesktop, QString(), QString(), QByteArray(), false);
    ASSERT_NE(session, nullptr);
    // The first key comes one turn after the session; bind after it.
    ASSERT_TRUE(waitUntil([&] { return !session->udpCryptKey().isEmpty(); }));

    TestProtocolClient* older = connectClient();
    ASSERT_NE(older, nullptr);
    QPointer<TcpConnection> olderConnection = m_connections.last();
    TestProtocolClient* newer = connectClient();
    ASSERT_NE(newer, nullptr);
    QPointer<TcpConnection> newerConnection = m_connections.last();
    olderConnection->setUserSessionId(session->userSessionId());
    newerConnection->setUserSessionId(session->userSessionId());
    // Makes sure of the starting point: the pool lists the latest bound connection first. If this
    // failed, the checks below would say nothing about the choice of the receiver.
    ASSERT_EQ(
        m_server->tcpConnectionPool()->connectionsByUserSessionId(session->userSessionId()).first(),
        newerConnection.data());

    session->regenerateUdpCryptKey();
    const auto event = newer->waitFor<client_server_protocol::UdpCryptKeyChangedEvent>(
        NetworkMessageType::UdpCryptKeyChangedEvent);
    ASSERT_FALSE(event.isNull());
    // The client must receive the key the session now holds, not the first one it was given before
    // the connections were bound.
    EXPECT_EQ(event->udpCryptKey(), session->udpCryptKey());
    EXPECT_EQ(event->udpCryptKey().size(), 32);

    // A marker sent after the change arrives after anything the change sent on that connection.
    olderConnection->sendToClient(client_server_protocol::TcpPingRequest(9, 1, 0));
    ASSERT_FALSE(older->waitForMessage(NetworkMessageType::TcpPingRequest).isNull());
    // Meaningful only after the marker has arrived: until then, a zero could just mean that the
    // event is still on its way.
    EXPECT_EQ(older->countOfType(NetworkMessageType::UdpCryptKeyChangedEvent), 0);
    EXPECT_EQ(newer->countOfType(NetworkMessageType::UdpCryptKeyChangedEvent), 1);
}

// Sessions go before connections, nobody hears of their end, and every client is disconnected
// by the time the server is gone (the worker threads are stopped with it).
TEST_F(OrlimoServerTest, DestructionEndsSessionsBeforeConnectionsSilently)
{
    createServer();
    m_server->restartTcpUdpListeners();
    UserSession* session = m_server->userSessionPool()->createUserSession(1, QByteArray(32, 'd'),
        ClientType::LinuxDesktop, QString(), QString(), QByteArray(), false);
    TestProtocolClient* client = connectClient();
    ASSERT_NE(client, nullptr);
    // Binding the connection gives the server a session in use at shutdown, not just an idle one.
    m_connections.last()->setUserSessionId(session->userSessionId());

    // Both are declared before the observer and thus outlive it, so the handlers never write to
    // variables that are gone.
    QStringList destroyed;
    int endsHeard = 0;
    QObject observer;
    // Should the server announce the end of the session during shutdown, this counter would show
    // it.
    QObject::connect(m_server->userSessionPool(), &UserSessionPool::userSessionIsAboutToBeDestroyed,
        &observer, [&] { ++endsHeard; });
    QObject::connect(session, &QObject::destroyed, &observer,
        [&] { destroyed.append(QStringLiteral("session")); });
    QObject::connect(m_server->tcpConnectionPool(), &QObject::destroyed, &observer,
        [&] { destroyed.append(QStringLiteral("connection pool")); });

    // The destroyed signals are handled directly during the delete, so the list is complete and in
    // order when it returns.
    delete m_server;
    // Keeps TearDown() from deleting the server a second time.
    m_server = nullptr;
    EXPECT_EQ(
        destroyed, QStringList({ QStringLiteral("session"), QStringLiteral("connection pool") }));
    EXPECT_EQ(endsHeard, 0);
    // The client learns of the end through its own socket, so events must still be processed after
    // the server is gone.
    EXPECT_TRUE(client->waitForDisconnected());
}

// With no saved certificate the first start generates one and the next start, on the same
// database, serves the same one.
TEST(OrlimoServerCertificateTest, ServesTheSameGeneratedCertificateAfterARestart)
{
    TempDir dir;
    const QString databasePath = dir.filePath(QStringLiteral("test.db"));
    QSslCertificate firstServed;
    {
        // The block ends the first server and then its engine, in that order, before the same
        // database is opened again below.
        ServerEngineStack stack(databasePath);
        ASSERT_TRUE(
            stack.engine()->serverPropertyEngine()->selfSignedSslCertificateOptions().isNull());
        OrlimoServer server(
            makeConfig(QStringLiteral("127.0.0.1"), SslArgs(), dir), stack.engine(), nullptr);
        server.restartTcpUdpListeners();
        firstServed = server_test::servedCertificate(server.currentlyListeningHostPort().m_port);
        ASSERT_FALSE(firstServed.isNull());
        const SelfSignedSslCertificateOptions stored
            = stack.engine()->serverPropertyEngine()->selfSignedSslCertificateOptions();
        ASSERT_FALSE(stored.isNull());
        // What clients see must be what was saved; otherwise the next start would present a
        // different certificate.
        EXPECT_EQ(QSslCertificate(stored.caCertificateInPem(), QSsl::Pem), firstServed);
    }
    ServerEngineStack stack(databasePath);
    // Must exist before the server, because the message about the saved certificate is checked
    // before the listeners are started and so comes from the constructor.
    test_support::LogCapture log;
    OrlimoServer server(
        makeConfig(QStringLiteral("127.0.0.1"), SslArgs(), dir), stack.engine(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral(
        "The saved self-signed SSL certificate successfully read from local storage.")));
    EXPECT_FALSE(log.contains(QStringLiteral("Creating a new self-signed SSL certificate")));
    server.restartTcpUdpListeners();
    // The log shows only that a certificate was read; the handshake shows that it is the one
    // really served.
    EXPECT_EQ(
        server_test::servedCertificate(server.currentlyListeningHostPort().m_port), firstServed);
}

// Rewritten certificate files are served on the same port a few seconds later.
TEST_F(OrlimoServerTest, ServesRewrittenCertificateFilesOnTheSamePort)
{
    const QString certificatePath = m_dir.filePath(QStringLiteral("server.pem"));
    const QString keyPath = m_dir.filePath(QStringLiteral("server.key"));
    const server_test::CertificateFiles original
        = server_test::writeCertificateFiles(certificatePath, keyPath, QStringLiteral("original"));
    ASSERT_TRUE(original.isValid()) << original.error.toStdString();
    createServer(QStringLiteral("127.0.0.1"), SslArgs(certificatePath, keyPath, QString()));
    m_server->restartTcpUdpListeners();
    // Remembered as the reference, since the port was chosen by the system and must survive the
    // change of certificate.
    const HostPort listening = m_server->currentlyListeningHostPort();
    ASSERT_EQ(server_test::servedCertificate(listening.m_port), original.certificate);
    // One listener replaced per announced change: each listener in place is watched until it
    // goes (the server's own reaction to a change runs before this one).
    auto* certificateManager = m_server->findChild<SslCertificateManager*>();
    ASSERT_NE(certificateManager, nullptr);
    int changes = 0;
    int listenersReplaced = 0;
    // Looks up the listener at the time of the call, so it has to be called again whenever the
    // listener has been replaced.
    const auto watchCurrentListener = [&] {
        QObject::connect(m_server->findChild<TcpListener*>(), &QObject::destroyed, m_server,
            [&] { ++listenersReplaced; });
    };
    watchCurrentListener();
    // Connected after the server's own handler and therefore run after it. With two changes: the
    // first destroys the original listener (replaced 1, changes 1) and its successor is watched;
    // the second destroys that one (replaced 2, changes 2).
    QObject::connect(certificateManager, &SslCertificateManager::changed, m_server, [&] {
        ++changes;
        watchCurrentListener();
    });

    const server_test::CertificateFiles rewritten
        = server_test::writeCertificateFiles(certificatePath, keyPath, QStringLiteral("rewritten"));
    ASSERT_TRUE(rewritten.isValid());
    EXPECT_TRUE(waitUntil(
        [&] { return server_test::servedCertificate(listening.m_port) == rewritten.certificate; },
        kFileChangeTimeoutMs));
    EXPECT_EQ(
        m_server->currentlyListeningHostPort().toHostPortString(), listening.toHostPortString());
    // Both files were rewritten, so both watchers fire.
    EXPECT_TRUE(waitUntil([&] { return changes >= 2; }, kFileChangeTimeoutMs));
    // Equal counts mean one restart per announcement: a missed restart would leave the first
    // number behind.
    EXPECT_EQ(listenersReplaced, changes);
    EXPECT_EQ(m_server->findChildren<TcpListener*>().size(), 1);
}

} // namespace
