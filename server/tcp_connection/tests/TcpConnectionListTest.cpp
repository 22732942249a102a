/*
 * Checks how a connection list picks entries by protocol version, reports bad entries when sending
 * to all, and removes entries by session id. The fixture builds and owns the connections, while
 * the lists under test hold plain pointers to them, sometimes null or repeated on purpose. Results
 * are compared as whole lists, so order counts, and captured critical messages show how often a
 * null or duplicate was noticed.
 */
#include "server/tcp_connection/src/TcpConnectionList.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "test_support/src/LogCapture.h"

#include <gtest/gtest.h>

#include <QSslSocket>

#include <memory>

using client_server_protocol::ServerErrorEvent;

namespace {

const QString kNullText = QStringLiteral("The nullptr encountered while a Connection* expected.");
const QString kDuplicateText = QStringLiteral("Duplicate connection encountered. Ignored.");

// Connections whose sockets never connected: real objects with real workers, for the list's
// own logic. What reaches a peer is the transport tests' business.
class TcpConnectionListTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The connections have workers, so they are destroyed before the worker threads are
        // stopped.
        connections.clear();
        TcpConnectionPool::stopWorkerThreads();
    }

    // The returned pointer stays owned by the fixture and is valid until TearDown. An empty
    // sessionId leaves the connection unbound, because setUserSessionId refuses an empty id with a
    // critical message.
    TcpConnection* make(qint32 version, const QByteArray& sessionId = QByteArray())
    {
        connections.push_back(std::make_unique<TcpConnection>(new QSslSocket(), nullptr));
        TcpConnection* connection = connections.back().get();
        connection->setClientProtocolVersion(version);
        if (!sessionId.isEmpty()) {
            connection->setUserSessionId(sessionId);
        }
        return connection;
    }

    // Held through pointers, so growth of the vector does not move a connection a test already
    // points to.
    std::vector<std::unique_ptr<TcpConnection>> connections;
};

} // namespace

TEST_F(TcpConnectionListTest, SelectsByVersionRangeSkippingNullsAndDuplicates)
{
    TcpConnection* unshaken = make(-1);
    TcpConnection* zero = make(0);
    TcpConnection* five = make(5);
    TcpConnection* top = make(0x7FFF);
    const TcpConnectionList list { unshaken, zero, five, top };

    struct Case
    {
        qint16 min;
        qint16 max;
        TcpConnectionList expected;
    };
    // Both ends of a range are inclusive: 1..5 keeps version 5, 6..0x7FFE falls between 5 and
    // 0x7FFF and finds nothing, and a reversed range such as 5..1 is simply empty.
    const QList<Case> cases = {
        { 0, 0x7FFF, { zero, five, top } },
        { -1, -1, { unshaken } },
        { 1, 5, { five } },
        { 6, 0x7FFE, {} },
        { qint16(-0x8000), 0x7FFF, { unshaken, zero, five, top } },
        { 5, 1, {} },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.allByClientProtocolVersionRange(c.min, c.max), c.expected)
            << c.min << ".." << c.max;
    }

    test_support::LogCapture log;
    // The first five and the first zero are kept in order of appearance; the two nulls and the two
    // later repeats are dropped, each with its own message.
    const TcpConnectionList messy { five, nullptr, zero, five, nullptr, zero };
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(messy.allByClientProtocolVersionRange(0, 0x7FFF), (TcpConnectionList { five, zero }));
    EXPECT_EQ(log.criticalCount(kNullText), 2);
    EXPECT_EQ(log.criticalCount(kDuplicateText), 2);

    // A repeat of an entry that its version keeps out of the result is no duplicate of it.
    log.clear();
    const TcpConnectionList repeatedOutsider { unshaken, five, unshaken, unshaken };
    EXPECT_EQ(
        repeatedOutsider.allByClientProtocolVersionRange(0, 0x7FFF), (TcpConnectionList { five }));
    EXPECT_EQ(log.criticalCount(kDuplicateText), 0);
}

TEST_F(TcpConnectionListTest, SendToAllReportsNullAndDuplicateEntries)
{
    TcpConnection* unshaken = make(-1);
    TcpConnection* first = make(3);
    TcpConnection* second = make(7);
    test_support::LogCapture log;
    // What reaches the peers is the transport tests' business (see the fan-out test there).
    TcpConnectionList { first, unshaken, nullptr, second, first }.sendToAll(
        ServerErrorEvent(QStringLiteral("to all")));
    // Only the second entry of first counts as a duplicate.
    EXPECT_EQ(log.criticalCount(kDuplicateText), 1);
    EXPECT_EQ(log.criticalCount(kNullText), 1);
}

TEST_F(TcpConnectionListTest, RemoveAllBySessionIdKeepsTheOthersInOrder)
{
    const QByteArray a(32, 'a');
    const QByteArray b(32, 'b');
    TcpConnection* a1 = make(1, a);
    TcpConnection* unbound1 = make(1);
    TcpConnection* b1 = make(1, b);
    TcpConnection* a2 = make(1, a);
    TcpConnection* unbound2 = make(1);
    // The null matches no session id, yet removal drops it too, so no expected list below contains
    // it.
    const TcpConnectionList list { a1, unbound1, nullptr, b1, a2, unbound2 };

    struct Case
    {
        const char* name;
        QByteArray sessionId;
        TcpConnectionList expected;
    };
    const QList<Case> cases = {
        { "session a", a, { unbound1, b1, unbound2 } },
        { "session b", b, { a1, unbound1, a2, unbound2 } },
        { "empty id: the unbound ones", QByteArray(), { a1, b1, a2 } },
        { "no such session", QByteArray(32, 'z'), { a1, unbound1, b1, a2, unbound2 } },
        // Byte for byte, not a prefix.
        { "a prefix of a", a.left(31), { a1, unbound1, b1, a2, unbound2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::LogCapture log;
        // Removal works in place, so each case starts from a fresh copy that still has the null,
        // which gives one message per case.
        TcpConnectionList copy = list;
        copy.removeAllByUserSessionId(c.sessionId);
        EXPECT_EQ(copy, c.expected);
        EXPECT_EQ(log.criticalCount(kNullText), 1);
    }
}
