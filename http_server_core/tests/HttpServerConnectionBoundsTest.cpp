// The bounds on a server's connections: a full bound makes room by closing a silent
// connection, and refuses the newcomer only when none is silent.
#include "http_server_core/src/HttpServer.h"

#include "http_server_core/src/HttpResponse.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using test_support::waitUntil;

class HttpServerConnectionBoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = std::make_unique<HttpServer>(nullptr);
        QObject::connect(m_server.get(), &HttpServer::httpRequest, [](HttpRequestContext* context) {
            context->response()->send(QByteArrayLiteral("hi"));
        });
        m_server->startHttpListener(QStringLiteral("127.0.0.1"), 0);
        ASSERT_NE(m_server->listeningPort(), 0);
    }

    /// A connection from the loopback address `source` that has sent nothing.
    std::unique_ptr<QTcpSocket> connectFrom(QString const& source)
    {
        auto client = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(client->bind(QHostAddress(source), 0));
        client->connectToHost(QStringLiteral("127.0.0.1"), m_server->listeningPort());
        EXPECT_TRUE(client->waitForConnected(5000));
        return client;
    }

    /// Whether a request on the connection is answered (false once the server closed it).
    static bool isServed(QTcpSocket* client)
    {
        client->write("GET / HTTP/1.1\r\nHost: a\r\nConnection: keep-alive\r\n\r\n");
        QByteArray received;
        waitUntil([&] {
            received += client->readAll();
            return received.endsWith("hi") || client->state() == QAbstractSocket::UnconnectedState;
        });
        return received.endsWith("hi");
    }

    static int closedCount(std::vector<std::unique_ptr<QTcpSocket>> const& clients)
    {
        return int(std::count_if(clients.cbegin(), clients.cend(), [](auto const& client) {
            return client->state() == QAbstractSocket::UnconnectedState;
        }));
    }

    static void letThemFallSilent()
    {
        waitUntil([] { return false; }, SilentHolderBound::DefaultSilenceMillis + 200);
    }

    std::unique_ptr<HttpServer> m_server;
};

// Silent connections from sixteen addresses fill the total: a newcomer from an address at its
// bound takes its own address's one silent longest, one from elsewhere a place of the others.
TEST_F(HttpServerConnectionBoundsTest, AFullBoundClosesTheConnectionSilentLongest)
{
    constexpr int Addresses = 16;
    constexpr int PerAddress = 2;
    m_server->setConnectionLimits({ Addresses * PerAddress, PerAddress });
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int a = 1; a <= Addresses; ++a) {
        for (int i = 0; i < PerAddress; ++i) {
            silent.push_back(connectFrom(QStringLiteral("127.0.0.%1").arg(a)));
            // One after the other: the first of each address is its one silent longest.
            ASSERT_TRUE(
                waitUntil([&] { return m_server->connectionCount() == int(silent.size()); }));
        }
    }
    letThemFallSilent();

    test_support::LogCapture log;
    auto own = connectFrom(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(isServed(own.get()));
    EXPECT_TRUE(
        waitUntil([&] { return silent.front()->state() == QAbstractSocket::UnconnectedState; }));
    auto other = connectFrom(QStringLiteral("127.0.1.1"));
    EXPECT_TRUE(isServed(other.get()));
    EXPECT_TRUE(waitUntil([&] { return closedCount(silent) == 2; }));
    EXPECT_EQ(silent.at(1)->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(m_server->connectionCount(), Addresses * PerAddress);
    EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("Closed a silent HTTP connection")), 2);
    EXPECT_FALSE(log.contains(QStringLiteral("Refusing an HTTP connection")));
}

// While none is silent a full total refuses newcomers, with one line for many; the bound per
// address counts silent ones only, so one address's active connections fill the total.
TEST_F(HttpServerConnectionBoundsTest, AFullTotalOfActiveConnectionsRefusesNewcomers)
{
    m_server->setConnectionLimits({ 3, 1, 600000 });
    test_support::LogCapture log;
    std::vector<std::unique_ptr<QTcpSocket>> active;
    for (int i = 0; i < 3; ++i) {
        active.push_back(connectFrom(QStringLiteral("127.0.0.1")));
        EXPECT_TRUE(isServed(active.back().get()));
    }
    ASSERT_EQ(m_server->connectionCount(), 3);
    for (char const* source : { "127.0.0.2", "127.0.0.3" }) {
        auto refused = connectFrom(QString::fromLatin1(source));
        EXPECT_FALSE(isServed(refused.get()));
    }
    EXPECT_EQ(
        log.count(QtWarningMsg, QStringLiteral("Refusing an HTTP connection: 3 are open")), 1);
    EXPECT_EQ(closedCount(active), 0);

    active.front()->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return m_server->connectionCount() == 2; }));
    auto later = connectFrom(QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(isServed(later.get()));
}

} // namespace
