/*
 * Checks the countdown that ends a server nobody is connected to. A detector with a limit of one
 * second watches the connection pool of the fixture's server, and the tests follow it through its
 * log lines: count started, count canceled, quit. Real clients enter and leave the pool, whereas a
 * web client is handed to the HTTP signal and must not affect the count. Everything runs on one
 * thread, so waiting has to keep processing events.
 */
#include "server/src/OrlimoServerIdleDetector.h"

#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QEventLoop>
#include <QSslSocket>
#include <QTimer>

namespace sessions_test {
namespace {

// These texts must match the detector's log lines, including the number, which comes from the
// limit of 1 passed by the tests.
const QString kCountStarted = QStringLiteral("Idle timeout is set to 1 seconds.");
const QString kCountCanceled = QStringLiteral("Idle timeout canceled by incoming connection.");

class OrlimoServerIdleDetectorTest : public SessionsServerFixture
{
protected:
    TcpConnectionPool* connectionPool() const { return server()->tcpConnectionPool(); }

    int debugCount(const QString& text) const { return log.count(QtDebugMsg, text); }

    test_support::LogCapture log;
};

TEST_F(OrlimoServerIdleDetectorTest, AConnectionCancelsTheCountThatStartedAtConstruction)
{
    // The pool is still empty, so the count starts within the constructor, before any event is
    // processed.
    OrlimoServerIdleDetector detector(1, connectionPool(), nullptr);
    EXPECT_EQ(debugCount(kCountStarted), 1);

    Client first = connectClient();
    Client second = connectClient();
    // The second client finds no running count, so there is nothing more to cancel and the line
    // stays at one.
    EXPECT_EQ(debugCount(kCountCanceled), 1);

    // One of two going does not start the count; several notifications while counting do not
    // restart it.
    first.client->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return connectionPool()->connectionCount() == 1; }));
    EXPECT_EQ(debugCount(kCountStarted), 1);
    second.client->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return connectionPool()->connectionCount() == 0; }));
    EXPECT_EQ(debugCount(kCountStarted), 2);
    // Emitted by hand while the pool is empty and the count is already running; a restart would
    // log the start line a third time.
    emit connectionPool()->connectionDestroyed();
    emit connectionPool()->connectionDestroyed();
    EXPECT_EQ(debugCount(kCountStarted), 2);
    EXPECT_EQ(log.count(QtInfoMsg, QStringLiteral("Quit by idle timeout")), 0);
}

TEST_F(OrlimoServerIdleDetectorTest, AnUnusedServerLeavesTheEventLoopWithCodeZero)
{
    OrlimoServerIdleDetector detector(1, connectionPool(), nullptr);
    QEventLoop loop;
    // Only a safety net against a detector that never fires.
    QTimer::singleShot(30000, &loop, [&] { loop.exit(99); });
    // The exit code tells the two endings apart: 0 comes from the detector, 99 from the safety
    // net.
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(log.count(QtInfoMsg, QStringLiteral("Quit by idle timeout")), 1);
    EXPECT_EQ(debugCount(kCountCanceled), 0);
}

TEST_F(OrlimoServerIdleDetectorTest, AWebClientDoesNotKeepTheServerAlive)
{
    OrlimoServerIdleDetector detector(1, connectionPool(), nullptr);
    bool sawHttpConnection = false;
    QObject::connect(server(), &OrlimoServer::newHttpConnection, server(),
        [&](QTcpSocket*) { sawHttpConnection = true; });
    QSslSocket web;
    // This test is about the idle count, so the certificate is not checked.
    web.setPeerVerifyMode(QSslSocket::VerifyNone);
    web.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
    // Not the blocking wait: the server's side of the handshake runs on this thread too.
    ASSERT_TRUE(test_support::waitUntil([&] { return web.isEncrypted(); }, 10000))
        << web.errorString().toStdString();
    web.write("GET /api/v1/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    web.flush();
    // Waiting for the signal proves that the server has recognized the web client before the test
    // looks at the count.
    ASSERT_TRUE(test_support::waitUntil([&] { return sawHttpConnection; }, 10000));

    EXPECT_TRUE(test_support::waitUntil(
        [&] { return log.count(QtInfoMsg, QStringLiteral("Quit by idle timeout")) == 1; }, 30000));
    // The web client is still connected at this point, yet it never stopped the count.
    EXPECT_EQ(debugCount(kCountCanceled), 0);
}

} // namespace
} // namespace sessions_test
