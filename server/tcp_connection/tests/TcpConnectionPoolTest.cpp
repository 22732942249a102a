#include "server/tcp_connection/tests/TcpTransportFixture.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "foundation/commit_gate/src/CommitGate.h"
#include "server/tcp_connection/src/impl/ConnectionInbox.h"
#include "server/tcp_connection/src/impl/OutgoingFrame.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerThread.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

using client_server_protocol::HandshakeRequest;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::ServerErrorEvent;
using tcp_connection_impl::OutgoingFrame;
using tcp_connection_impl::TcpSocketWorkerThread;

namespace tcp_connection_test {

namespace {

// Lets the event loops run for a while, for the checks that something does not happen.
} // namespace

class TcpConnectionPoolTest : public TcpTransportFixture
{
};

TEST_F(TcpConnectionPoolTest, NewConnectionHasItsIdentityAndIsFoundByItsId)
{
    QSignalSpy created(m_pool, &TcpConnectionPool::connectionCreated);
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(connection->connectionId().size(), 16);
    EXPECT_EQ(connection->clientProtocolVersion(), -1);
    EXPECT_TRUE(connection->userSessionId().isEmpty());
    EXPECT_EQ(connection->peerAddress(), client->socket()->localAddress());
    EXPECT_EQ(m_pool->findConnectionByConnectionId(QString::fromUtf8(connection->connectionId())),
        connection);
    EXPECT_EQ(m_pool->findConnectionByConnectionId(QStringLiteral("no such connection")), nullptr);
    EXPECT_EQ(connection->parent(), m_pool);

    auto other = connectClient();
    TcpConnection* otherConnection = connectionOf(other.get());
    ASSERT_NE(otherConnection, nullptr);
    EXPECT_NE(otherConnection->connectionId(), connection->connectionId());
}

TEST_F(TcpConnectionPoolTest, SessionIdIsBoundOnceAndEveryOtherAttemptIsRefused)
{
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_NE(connection, nullptr);
    QSignalSpy connectionSpy(connection, &TcpConnection::userSessionIdSet);
    QSignalSpy poolSpy(m_pool, &TcpConnectionPool::userSessionIdSet);
    const QByteArray id(32, 's');

    struct Step
    {
        const char* name;
        QByteArray id;
        QString refusal; // empty: accepted
        QByteArray boundAfter;
        int signalsAfter;
    };
    const QList<Step> steps = {
        { "empty id", QByteArray(), QStringLiteral("The userSessionId is empty."), QByteArray(),
            0 },
        { "first id", id, QString(), id, 1 },
        { "same id again", id, QStringLiteral("The userSessionId is already set to this value."),
            id, 1 },
        { "another id", QByteArray(32, 't'),
            QStringLiteral("Attempt to change an already set m_userSessionId."), id, 1 },
        { "empty id once bound", QByteArray(), QStringLiteral("The userSessionId is empty."), id,
            1 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        test_support::LogCapture log;
        connection->setUserSessionId(step.id);
        if (step.refusal.isEmpty()) {
            EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
        } else {
            EXPECT_EQ(log.criticalCount(step.refusal), 1);
        }
        EXPECT_EQ(connectionSpy.count(), step.signalsAfter);
        EXPECT_EQ(poolSpy.count(), step.signalsAfter);
        EXPECT_EQ(connection->userSessionId(), step.boundAfter);
    }
    ASSERT_EQ(poolSpy.count(), 1);
    EXPECT_EQ(poolSpy.at(0).at(0).value<TcpConnection*>(), connection);
    EXPECT_EQ(m_pool->connectionsByUserSessionId(id), TcpConnectionList { connection });
    EXPECT_TRUE(m_pool->connectionsByUserSessionId(QByteArray(32, 't')).isEmpty());
}

TEST_F(TcpConnectionPoolTest, DyingConnectionIsFoundDuringItsAnnouncementAndGoneAfter)
{
    auto earlyClient = connectClient();
    auto lateClient = connectClient();
    TcpConnection* early = connectionOf(earlyClient.get());
    TcpConnection* late = connectionOf(lateClient.get());
    ASSERT_TRUE(early && late);
    const QByteArray session(32, 'x');
    early->setUserSessionId(session);
    late->setUserSessionId(session);
    EXPECT_EQ(m_pool->connectionsByUserSessionId(session), (TcpConnectionList { late, early }));

    const QString lateKey = QString::fromUtf8(late->connectionId());
    QList<QString> order;
    QObject::connect(m_pool, &TcpConnectionPool::connectionIsAboutToBeDestroyed, m_pool,
        [&](TcpConnection* dying) {
            EXPECT_EQ(dying, late);
            EXPECT_EQ(m_pool->findConnectionByConnectionId(lateKey), late);
            EXPECT_EQ(
                m_pool->connectionsByUserSessionId(session), (TcpConnectionList { late, early }));
            order.append(QStringLiteral("about to be destroyed"));
        });
    QObject::connect(m_pool, &TcpConnectionPool::connectionDestroyed, m_pool, [&] {
        EXPECT_EQ(m_pool->findConnectionByConnectionId(lateKey), nullptr);
        EXPECT_EQ(m_pool->connectionsByUserSessionId(session), TcpConnectionList { early });
        order.append(QStringLiteral("destroyed"));
    });
    lateClient->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order,
        (QList<QString> { QStringLiteral("about to be destroyed"), QStringLiteral("destroyed") }));
    EXPECT_EQ(m_pool->connectionCount(), 1);
    EXPECT_TRUE(earlyClient->isConnected());
}

TEST_F(TcpConnectionPoolTest, ReceivedMessagesArePublishedWithTheirConnection)
{
    auto first = connectClient();
    auto second = connectClient();
    TcpConnection* firstConnection = connectionOf(first.get());
    TcpConnection* secondConnection = connectionOf(second.get());
    ASSERT_TRUE(firstConnection && secondConnection);
    EXPECT_NE(firstConnection, secondConnection);
    ASSERT_EQ(m_received.size(), 2);
    EXPECT_EQ(m_received.at(0).connection, firstConnection);
    EXPECT_EQ(m_received.at(1).connection, secondConnection);
}

TEST_F(TcpConnectionPoolTest, SendToAllReachesOnlyHandshakenClientsOverTheWire)
{
    auto shaken = connectClient();
    auto unshaken = connectClient();
    TcpConnection* shakenConnection = connectionOf(shaken.get());
    TcpConnection* unshakenConnection = connectionOf(unshaken.get());
    ASSERT_TRUE(shakenConnection && unshakenConnection);
    shakenConnection->setClientProtocolVersion(7);

    TcpConnectionList { shakenConnection, unshakenConnection, shakenConnection }.sendToAll(
        ServerErrorEvent(QStringLiteral("broadcast")));
    unshakenConnection->sendToClient(ServerErrorEvent(QStringLiteral("direct")));

    const auto direct = unshaken->waitFor<ServerErrorEvent>(NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->explanation(), QStringLiteral("direct"));
    const auto broadcast = shaken->waitFor<ServerErrorEvent>(NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(broadcast);
    EXPECT_EQ(broadcast->explanation(), QStringLiteral("broadcast"));
    // The direct message came after the broadcast was queued: had the broadcast gone to the
    // unshaken client, it would have come first; and the duplicate entry sent nothing twice.
    EXPECT_EQ(unshaken->countOfType(NetworkMessageType::ServerErrorEvent), 1);
    shakenConnection->sendToClient(ServerErrorEvent(QStringLiteral("marker")));
    ASSERT_TRUE(shaken->waitFor<ServerErrorEvent>(NetworkMessageType::ServerErrorEvent));
    EXPECT_EQ(shaken->countOfType(NetworkMessageType::ServerErrorEvent), 2);
}

TEST_F(TcpConnectionPoolTest, AFanOutIsEncodedOncePerFormForAllItsConnections)
{
    // Three connections read plain frames, the fourth offered compression.
    std::vector<std::unique_ptr<TestProtocolClient>> clients;
    TcpConnectionList connections;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(connectClient());
        TcpConnection* connection = connectionOf(clients.back().get());
        ASSERT_TRUE(connection);
        connection->setClientProtocolVersion(7);
        connections.append(connection);
    }
    const int before = int(m_received.size());
    clients.back()->send(HandshakeRequest(1, 5, HostPort(QStringLiteral("127.0.0.1"), m_port),
        FlatSet<short> { short(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark) }));
    ASSERT_TRUE(waitForReceivedCount(before + 1));

    for (const bool isHeld : { false, true }) {
        SCOPED_TRACE(isHeld ? "held for a commit" : "sent at once");
        for (const auto& client : clients) {
            client->clearMessages();
        }
        const QString text = QString(4000, QLatin1Char(isHeld ? 'h' : 'n'));
        const qint64 encodings = OutgoingFrame::encodingCount();
        CommitGate& gate = CommitGate::ofThisThread();
        if (isHeld) {
            gate.transactionBegun();
        }
        connections.sendToAll(ServerErrorEvent(text));
        if (isHeld) {
            gate.transactionCommitted();
        }
        for (int i = 0; i < 4; ++i) {
            const auto event
                = clients.at(i)->waitFor<ServerErrorEvent>(NetworkMessageType::ServerErrorEvent);
            ASSERT_TRUE(event) << i;
            EXPECT_EQ(event->explanation(), text) << i;
            EXPECT_EQ(clients.at(i)->compressedFrameCount(), i == 3 ? 1 : 0) << i;
        }
        EXPECT_EQ(OutgoingFrame::encodingCount() - encodings, 2);
    }
}

TEST_F(TcpConnectionPoolTest, AReleasedPassWakesEachWorkerThreadOnceInTheOrderSent)
{
    std::vector<std::unique_ptr<TestProtocolClient>> clients;
    TcpConnectionList connections;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(connectClient());
        TcpConnection* connection = connectionOf(clients.back().get());
        ASSERT_TRUE(connection);
        connection->setClientProtocolVersion(7);
        connections.append(connection);
    }
    for (const auto& client : clients) {
        client->clearMessages();
    }
    constexpr int messageCount = 50;
    const qint64 wakeUps = TcpSocketWorkerThread::wakeUpCount();
    CommitGate& gate = CommitGate::ofThisThread();
    gate.transactionBegun();
    for (int i = 0; i < messageCount; ++i) {
        connections.sendToAll(ServerErrorEvent(QString::number(i)));
        connections.at(i % 4)->sendToClient(ServerErrorEvent(QStringLiteral("own %1").arg(i)));
    }
    gate.transactionCommitted();
    // Four connections lie on at most four worker threads, however many messages the pass sent.
    EXPECT_LE(TcpSocketWorkerThread::wakeUpCount() - wakeUps, 4);
    for (int c = 0; c < 4; ++c) {
        QStringList expected;
        for (int i = 0; i < messageCount; ++i) {
            expected.append(QString::number(i));
            if (i % 4 == c) {
                expected.append(QStringLiteral("own %1").arg(i));
            }
        }
        QStringList received;
        while (received.size() < expected.size()) {
            const auto event
                = clients.at(c)->waitFor<ServerErrorEvent>(NetworkMessageType::ServerErrorEvent);
            ASSERT_TRUE(event) << c << " after " << received.size();
            received.append(event->explanation());
        }
        EXPECT_EQ(received, expected) << c;
    }
}

} // namespace tcp_connection_test

namespace tcp_connection_test {

class TcpConnectionCommitGateTest : public TcpTransportFixture
{
protected:
    /// Whether any byte reaches the client while this thread, like a pass of the server's
    /// loop, does not return to its event loop.
    static bool bytesArriveWithinThePass(TestProtocolClient* client)
    {
        return client->socket()->bytesAvailable() > 0 || client->socket()->waitForReadyRead(300);
    }
};

TEST_F(TcpConnectionCommitGateTest, MessagesAndClosesOfAnUncommittedPassWaitForItsCommit)
{
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_TRUE(connection);
    connection->setClientProtocolVersion(21);

    CommitGate& gate = CommitGate::ofThisThread();
    gate.transactionBegun();
    connection->sendToClient(ServerErrorEvent(QStringLiteral("first")));
    connection->closeAfterFlush();
    EXPECT_FALSE(bytesArriveWithinThePass(client.get()));
    gate.transactionCommitted();

    // Both in their order: the answer first, then the close.
    const auto first = client->waitFor<ServerErrorEvent>(NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->explanation(), QStringLiteral("first"));
    EXPECT_TRUE(client->waitForDisconnected());
}

TEST_F(TcpConnectionCommitGateTest, ALostPassDropsItsMessagesAndClosesTheirConnectionsOnly)
{
    auto told = connectClient();
    auto untouched = connectClient();
    TcpConnection* toldConnection = connectionOf(told.get());
    TcpConnection* untouchedConnection = connectionOf(untouched.get());
    ASSERT_TRUE(toldConnection && untouchedConnection);
    toldConnection->setClientProtocolVersion(21);
    untouchedConnection->setClientProtocolVersion(21);

    toldConnection->sendToClient(ServerErrorEvent(QStringLiteral("before the pass")));
    CommitGate& gate = CommitGate::ofThisThread();
    gate.transactionBegun();
    toldConnection->sendToClient(ServerErrorEvent(QStringLiteral("announces a lost write")));
    gate.transactionLost();

    EXPECT_TRUE(told->waitForDisconnected());
    ASSERT_EQ(told->countOfType(NetworkMessageType::ServerErrorEvent), 1);
    EXPECT_EQ(told->messages().constLast().dynamicCast<ServerErrorEvent>()->explanation(),
        QStringLiteral("before the pass"));

    // A lost fan-out closes every connection it was for.
    auto second = connectClient();
    auto third = connectClient();
    TcpConnection* secondConnection = connectionOf(second.get());
    TcpConnection* thirdConnection = connectionOf(third.get());
    ASSERT_TRUE(secondConnection && thirdConnection);
    secondConnection->setClientProtocolVersion(21);
    thirdConnection->setClientProtocolVersion(21);
    gate.transactionBegun();
    TcpConnectionList { secondConnection, thirdConnection }.sendToAll(
        ServerErrorEvent(QStringLiteral("a lost fan-out")));
    gate.transactionLost();
    EXPECT_TRUE(second->waitForDisconnected());
    EXPECT_TRUE(third->waitForDisconnected());
    EXPECT_EQ(second->countOfType(NetworkMessageType::ServerErrorEvent), 0);
    EXPECT_EQ(third->countOfType(NetworkMessageType::ServerErrorEvent), 0);

    // The other connection serves on, and a pass without writes sends at once.
    untouchedConnection->sendToClient(ServerErrorEvent(QStringLiteral("later")));
    const auto later = untouched->waitFor<ServerErrorEvent>(NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->explanation(), QStringLiteral("later"));
}

} // namespace tcp_connection_test

namespace tcp_connection_test {

class ConnectionInboxTest : public TcpTransportFixture
{
protected:
    void SetUp() override
    {
        TcpTransportFixture::SetUp();
        m_bounds = tcp_connection_impl::ConnectionInbox::ofThisThread()->bounds();
    }
    void TearDown() override
    {
        TcpTransportFixture::TearDown();
        tcp_connection_impl::ConnectionInbox::ofThisThread()->setBounds(m_bounds);
    }

    static QList<client_server_protocol::TcpPingRequest> pings(int first, int count)
    {
        QList<client_server_protocol::TcpPingRequest> pings;
        for (int id = first; id < first + count; ++id) {
            pings.append(client_server_protocol::TcpPingRequest(id, 0, 0));
        }
        return pings;
    }
    static void sendInOneWrite(
        TestProtocolClient* client, const QList<client_server_protocol::TcpPingRequest>& pings)
    {
        QList<const client_server_protocol::NetworkMessage*> batch;
        for (const auto& ping : pings) {
            batch.append(&ping);
        }
        client->sendInOneWrite(batch);
    }
    QList<int> pingIdsOf(const TcpConnection* connection) const
    {
        QList<int> ids;
        for (const Received& received : m_received) {
            const auto* ping = dynamic_cast<const client_server_protocol::TcpPingRequest*>(
                received.message.get());
            if (ping && received.connection == connection && ping->requestId() < 1000000) {
                ids.append(ping->requestId());
            }
        }
        return ids;
    }

    /// Every message of the connection from now on is held, each until its hold is dropped.
    void holdEveryMessageOf(
        const TcpConnection* held, std::vector<std::unique_ptr<ReceivedMessageHold>>* holds)
    {
        QObject::connect(m_pool, &TcpConnectionPool::networkMessage, m_pool,
            [held, holds](
                const client_server_protocol::NetworkMessage&, TcpConnection* connection) {
                if (connection == held) {
                    holds->push_back(
                        std::make_unique<ReceivedMessageHold>(connection->holdReceivedMessage()));
                }
            });
    }

    tcp_connection_impl::ConnectionInbox::Bounds m_bounds;
};

TEST_F(ConnectionInboxTest, ABacklogStopsTheReadingAtItsBoundsAndLosesNothing)
{
    using tcp_connection_impl::ConnectionInbox;
    ConnectionInbox* inbox = ConnectionInbox::ofThisThread();
    ConnectionInbox::Bounds bounds;
    bounds.messagesPerConnection = 20;
    bounds.messagesInTotal = 30;
    inbox->setBounds(bounds);
    auto first = connectClient();
    auto second = connectClient();
    TcpConnection* firstConnection = connectionOf(first.get());
    TcpConnection* secondConnection = connectionOf(second.get());
    ASSERT_TRUE(firstConnection && secondConnection);

    // This thread stalls, as a busy main thread does, while both clients send far more: the
    // workers stop reading at the bounds instead of queueing everything.
    constexpr int kCount = 300;
    sendInOneWrite(first.get(), pings(1, kCount));
    sendInOneWrite(second.get(), pings(1, kCount));
    QElapsedTimer stalled;
    stalled.start();
    qsizetype mostPending = 0;
    while (stalled.elapsed() < 1000) {
        mostPending = std::max(mostPending, inbox->pendingCount());
        QThread::yieldCurrentThread();
    }
    EXPECT_GE(mostPending, bounds.messagesPerConnection);
    // Each worker may post the one message that finds the total full.
    EXPECT_LE(mostPending, bounds.messagesInTotal + 1);

    // Drained, they read on: every message arrives once, in order, the connections kept.
    ASSERT_TRUE(test_support::waitUntil([&] {
        return pingIdsOf(firstConnection).size() >= kCount
            && pingIdsOf(secondConnection).size() >= kCount;
    }));
    QList<int> expected;
    for (int id = 1; id <= kCount; ++id) {
        expected.append(id);
    }
    EXPECT_EQ(pingIdsOf(firstConnection), expected);
    EXPECT_EQ(pingIdsOf(secondConnection), expected);
    EXPECT_TRUE(first->isConnected() && second->isConnected());
    EXPECT_TRUE(test_support::waitUntil([&] { return inbox->waitingMessageCount() == 0; }));
}

TEST_F(ConnectionInboxTest, AConnectionPausedAtItsOwnBoundReadsAgainWhileOthersKeepTheTotalUp)
{
    using tcp_connection_impl::ConnectionInbox;
    ConnectionInbox* inbox = ConnectionInbox::ofThisThread();
    ConnectionInbox::Bounds bounds;
    bounds.messagesPerConnection = 10;
    bounds.messagesInTotal = 40;
    inbox->setBounds(bounds);
    auto pausedClient = connectClient();
    TcpConnection* pausedConnection = connectionOf(pausedClient.get());
    ASSERT_TRUE(pausedConnection);
    std::vector<std::unique_ptr<TestProtocolClient>> others;
    QList<TcpConnection*> otherConnections;
    for (int i = 0; i < 3; ++i) {
        others.push_back(connectClient());
        otherConnections.append(connectionOf(others.back().get()));
        ASSERT_TRUE(otherConnections.last());
    }
    const auto waitForPending = [&](qsizetype count) {
        // Without this thread's event loop, as a busy main thread: nothing is handled.
        QElapsedTimer waited;
        waited.start();
        while (inbox->pendingCount() < count && waited.elapsed() < 20000) {
            QThread::yieldCurrentThread();
        }
        return inbox->pendingCount() == count;
    };

    // One connection stops at its own bound; then the others bring the total above its half,
    // never to its bound. The pass gives back the first connection's messages first, while the
    // others' still keep the total up.
    constexpr int kCount = 30;
    sendInOneWrite(pausedClient.get(), pings(1, kCount));
    ASSERT_TRUE(waitForPending(bounds.messagesPerConnection));
    for (const auto& other : others) {
        sendInOneWrite(other.get(), pings(1, bounds.messagesPerConnection - 1));
    }
    ASSERT_TRUE(
        waitForPending(bounds.messagesPerConnection + 3 * (bounds.messagesPerConnection - 1)));

    // Its own backlog drained, so it reads again: every message arrives.
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return pingIdsOf(pausedConnection).size() == kCount; }, 20000))
        << pingIdsOf(pausedConnection).size() << " of " << kCount;
    for (const TcpConnection* other : std::as_const(otherConnections)) {
        EXPECT_EQ(pingIdsOf(other).size(), bounds.messagesPerConnection - 1);
    }
    EXPECT_TRUE(pausedClient->isConnected());
}

TEST_F(ConnectionInboxTest, AConnectionPausedWithoutProgressIsClosedWithALineOfWhatItWaitedFor)
{
    using tcp_connection_impl::ConnectionInbox;
    using tcp_connection_impl::TcpSocketWorker;
    ConnectionInbox* inbox = ConnectionInbox::ofThisThread();
    ConnectionInbox::Bounds bounds;
    bounds.messagesPerConnection = 4;
    inbox->setBounds(bounds);
    // Shortened for the test; the connections start their wait with it.
    TcpSocketWorker::setStalledPauseMillis(1000);
    const auto restore = qScopeGuard([] { TcpSocketWorker::setStalledPauseMillis(0); });
    auto stuck = connectClient();
    auto other = connectClient();
    TcpConnection* stuckConnection = connectionOf(stuck.get());
    TcpConnection* otherConnection = connectionOf(other.get());
    ASSERT_TRUE(stuckConnection && otherConnection);

    // Every message of the one connection is held by a handler that never finishes: a fault
    // of the server's, which the ping time-out, paused with the reading, does not see.
    std::vector<std::unique_ptr<ReceivedMessageHold>> holds;
    holdEveryMessageOf(stuckConnection, &holds);
    test_support::LogCapture log;
    sendInOneWrite(stuck.get(), pings(1, 20));
    EXPECT_TRUE(stuck->waitForDisconnected(30000));
    EXPECT_EQ(int(holds.size()), bounds.messagesPerConnection);
    // However late a loaded machine runs the time-out, one line tells what the wait was for.
    EXPECT_EQ(log.criticalCount(
                  QStringLiteral("Closing a connection whose reading has been paused for ")),
        1);
    EXPECT_EQ(log.criticalCount(QStringLiteral(" s without progress; it waited for its own "
                                               "messages to be handled (4 messages, ")),
        1);
    EXPECT_EQ(log.criticalCount(QStringLiteral("4 of them held by their handlers")), 1);

    // The others are served on.
    sendInOneWrite(other.get(), pings(1, 10));
    EXPECT_TRUE(test_support::waitUntil([&] { return pingIdsOf(otherConnection).size() == 10; }));
    EXPECT_TRUE(other->isConnected());
    holds.clear();
}

TEST_F(ConnectionInboxTest, HeldMessagesKeepTheirConnectionsReadingPausedUntilReleased)
{
    using tcp_connection_impl::ConnectionInbox;
    ConnectionInbox* inbox = ConnectionInbox::ofThisThread();
    ConnectionInbox::Bounds bounds;
    bounds.messagesPerConnection = 10;
    inbox->setBounds(bounds);
    auto holder = connectClient();
    auto other = connectClient();
    TcpConnection* holderConnection = connectionOf(holder.get());
    TcpConnection* otherConnection = connectionOf(other.get());
    ASSERT_TRUE(holderConnection && otherConnection);

    // Every message of the one connection is held beyond its pass, as requests behind a
    // handler that waits for password work are.
    std::vector<std::unique_ptr<ReceivedMessageHold>> holds;
    holdEveryMessageOf(holderConnection, &holds);
    constexpr int kCount = 100;
    sendInOneWrite(holder.get(), pings(1, kCount));
    sendInOneWrite(other.get(), pings(1, kCount));
    ASSERT_TRUE(
        test_support::waitUntil([&] { return pingIdsOf(otherConnection).size() == kCount; }));
    ASSERT_TRUE(
        test_support::waitUntil([&] { return int(holds.size()) >= bounds.messagesPerConnection; }));
    test_support::waitUntil([] { return false; }, 300);
    EXPECT_EQ(int(holds.size()), bounds.messagesPerConnection);
    EXPECT_TRUE(holds.front()->isHolding());

    // Releasing them lets the reading go on, a bound at a time, until all have come.
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            holds.clear();
            return pingIdsOf(holderConnection).size() >= kCount;
        },
        20000));
    QList<int> expected;
    for (int id = 1; id <= kCount; ++id) {
        expected.append(id);
    }
    EXPECT_EQ(pingIdsOf(holderConnection), expected);
    holds.clear();
    EXPECT_TRUE(test_support::waitUntil([&] { return inbox->waitingMessageCount() == 0; }));
    EXPECT_TRUE(holder->isConnected());
}

TEST_F(ConnectionInboxTest, ABacklogIsTakenInBoundedPassesInOrderWithTheDisconnectionLast)
{
    using tcp_connection_impl::ConnectionInbox;
    // Bounds beyond the backlog, so that all of it waits at once.
    ConnectionInbox::Bounds bounds;
    bounds.messagesPerConnection = 1 << 20;
    bounds.messagesInTotal = 1 << 20;
    ConnectionInbox::ofThisThread()->setBounds(bounds);
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_TRUE(connection);
    // Bound to a session, so that the backlog stays within what a connection may send.
    connection->setUserSessionId(QByteArray(32, 's'));
    const int alreadyReceived = int(m_received.size());

    // One counter step per turn of this thread's event loop, and each message's turn.
    int turn = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] { ++turn; });
    QList<int> turnOfMessage;
    QObject::connect(m_pool, &TcpConnectionPool::networkMessage, m_pool,
        [&](const client_server_protocol::NetworkMessage&, TcpConnection*) {
            turnOfMessage.append(turn);
        });
    int receivedAtDisconnection = -1;
    QObject::connect(m_pool, &TcpConnectionPool::connectionIsAboutToBeDestroyed, m_pool,
        [&](TcpConnection*) { receivedAtDisconnection = int(m_received.size()); });

    // The client sends a backlog of more than two passes and goes, while this thread, like a
    // stalled main thread, does not run its loop until the worker has handed the backlog over
    // (the client's goodbye itself needs this thread's loop).
    const int count = int(2 * ConnectionInbox::MaxEntriesPerPass + 5);
    QList<client_server_protocol::TcpPingRequest> pings;
    for (int id = 1; id <= count; ++id) {
        pings.append(client_server_protocol::TcpPingRequest(id, 0, 0));
    }
    QList<const client_server_protocol::NetworkMessage*> batch;
    for (const auto& ping : std::as_const(pings)) {
        batch.append(&ping);
    }
    client->sendInOneWrite(batch);
    client->disconnectFromServer();
    ConnectionInbox* inbox = ConnectionInbox::ofThisThread();
    QElapsedTimer waited;
    waited.start();
    while (inbox->pendingCount() < count && waited.elapsed() < 20000) {
        QThread::yieldCurrentThread();
    }
    ASSERT_EQ(inbox->pendingCount(), count);

    turns.start();
    ASSERT_TRUE(waitForReceivedCount(alreadyReceived + count));
    EXPECT_TRUE(test_support::waitUntil([&] { return receivedAtDisconnection >= 0; }, 10000));

    QList<int> expected;
    for (int id = 1; id <= count; ++id) {
        expected.append(id);
    }
    EXPECT_EQ(receivedPingIds().mid(receivedPingIds().size() - count), expected);
    EXPECT_EQ(receivedAtDisconnection, alreadyReceived + count);
    QMap<int, int> messagesPerTurn;
    for (const int messageTurn : std::as_const(turnOfMessage)) {
        ++messagesPerTurn[messageTurn];
    }
    EXPECT_GE(messagesPerTurn.size(), 3);
    for (auto it = messagesPerTurn.cbegin(); it != messagesPerTurn.cend(); ++it) {
        EXPECT_LE(it.value(), ConnectionInbox::MaxEntriesPerPass) << "turn " << it.key();
    }
}

} // namespace tcp_connection_test

namespace tcp_connection_test {

class TcpConnectionPoolSessionlessTest : public TcpTransportFixture
{
protected:
    /// A client from the given loopback address whose first frame has been sent; connected
    /// (TLS done) unless the test failed.
    std::unique_ptr<TestProtocolClient> connectFrom(const QString& source)
    {
        auto client = std::make_unique<TestProtocolClient>();
        client->startConnectFrom(QHostAddress(source), m_port);
        if (!test_support::waitUntil([&] { return client->isConnected(); }, 10000)) {
            ADD_FAILURE() << "no TLS connection from " << source.toStdString() << ": "
                          << client->errorText().toStdString();
        }
        return client;
    }
    /// Sends a ping; true once it arrived, false once the server closed the connection.
    bool isServed(TestProtocolClient* client)
    {
        const int requestId = ++m_lastPingRequestId;
        client->send(client_server_protocol::TcpPingRequest(requestId, 0, 0));
        bool isServed = false;
        test_support::waitUntil(
            [&] {
                isServed = receivedPingIds().contains(requestId);
                return isServed || client->wasDisconnected();
            },
            10000);
        return isServed;
    }
    TcpConnection* connectionOfLastPing() const { return m_received.last().connection; }
};

// While none of them is silent, a full total refuses the newcomer, wherever it comes from; the
// bound per address counts silent ones only, so a burst of active ones from one address is
// served up to the total.
TEST_F(TcpConnectionPoolSessionlessTest, AFullTotalOfActiveConnectionsRefusesNewcomers)
{
    TcpConnectionPool::SessionlessLimits limits;
    limits.maxPerAddress = 2;
    limits.maxTotal = 3;
    // Nobody here is silent for that long.
    limits.silenceMillis = 600000;
    m_pool->setSessionlessLimits(limits);
    test_support::LogCapture log;

    auto a1 = connectFrom(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(isServed(a1.get()));
    TcpConnection* a1Connection = connectionOfLastPing();
    auto a2 = connectFrom(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(isServed(a2.get()));
    auto a3 = connectFrom(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(isServed(a3.get()));
    // Three without a session are all there may be, whatever the address.
    auto b1 = connectFrom(QStringLiteral("127.0.0.2"));
    EXPECT_FALSE(isServed(b1.get()));
    EXPECT_TRUE(b1->waitForDisconnected());
    auto c1 = connectFrom(QStringLiteral("127.0.0.3"));
    EXPECT_FALSE(isServed(c1.get()));
    EXPECT_EQ(m_pool->sessionlessConnectionCount(), 3);
    // One line for a flood of refusals.
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Refusing a connection: ")), 1);

    // A connection that logs in leaves the count and makes room.
    a1Connection->setUserSessionId(QByteArray(32, 's'));
    EXPECT_EQ(m_pool->sessionlessConnectionCount(), 2);
    auto b2 = connectFrom(QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(isServed(b2.get()));
    // So does one that goes.
    a2->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return m_pool->sessionlessConnectionCount() == 2; }));
    auto c2 = connectFrom(QStringLiteral("127.0.0.3"));
    EXPECT_TRUE(isServed(c2.get()));
    EXPECT_TRUE(a1->isConnected() && a3->isConnected() && b2->isConnected());
}

// Silent connections from sixteen addresses fill the total: a newcomer from an address at its
// bound takes the place of that address's one silent longest, a newcomer from another address the
// place of one of the others', and both are served and may log in.
TEST_F(TcpConnectionPoolSessionlessTest, AFullBoundClosesTheConnectionSilentLongest)
{
    constexpr int Addresses = 16;
    constexpr int PerAddress = 2;
    TcpConnectionPool::SessionlessLimits limits;
    limits.maxPerAddress = PerAddress;
    limits.maxTotal = Addresses * PerAddress;
    m_pool->setSessionlessLimits(limits);
    std::vector<std::unique_ptr<TestProtocolClient>> silent;
    for (int a = 1; a <= Addresses; ++a) {
        for (int i = 0; i < PerAddress; ++i) {
            silent.push_back(connectFrom(QStringLiteral("127.0.0.%1").arg(a)));
            ASSERT_TRUE(isServed(silent.back().get()));
        }
    }
    ASSERT_EQ(m_pool->sessionlessConnectionCount(), limits.maxTotal);
    test_support::waitUntil([] { return false; }, SilentHolderBound::DefaultSilenceMillis + 200);
    const auto closed = [&] {
        return int(std::count_if(silent.cbegin(), silent.cend(),
            [](const auto& client) { return client->wasDisconnected(); }));
    };

    auto own = connectFrom(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(isServed(own.get()));
    EXPECT_TRUE(silent.front()->waitForDisconnected());
    EXPECT_TRUE(silent.at(1)->isConnected());
    auto other = connectFrom(QStringLiteral("127.0.1.1"));
    EXPECT_TRUE(isServed(other.get()));
    TcpConnection* otherConnection = connectionOfLastPing();
    EXPECT_TRUE(test_support::waitUntil([&] { return closed() == 2; }));
    EXPECT_TRUE(silent.at(1)->isConnected());
    EXPECT_EQ(m_pool->sessionlessConnectionCount(), limits.maxTotal);
    otherConnection->setUserSessionId(QByteArray(32, 's'));
    EXPECT_EQ(m_pool->sessionlessConnectionCount(), limits.maxTotal - 1);
    EXPECT_TRUE(isServed(other.get()));
    EXPECT_EQ(closed(), 2);
}

// A connection whose request the server holds (a login behind a busy password pool) waits for
// us, however long it is quiet: a full bound closes one that is really silent for the newcomer,
// or refuses the newcomer, never the one that waits.
TEST_F(TcpConnectionPoolSessionlessTest, AConnectionAwaitingItsAnswerIsNotClosedForANewcomer)
{
    TcpConnectionPool::SessionlessLimits limits;
    limits.maxTotal = 2;
    limits.silenceMillis = 300;
    m_pool->setSessionlessLimits(limits);
    // All from one address, whose silent ones give way in the order of their silence.
    auto waiting = connectFrom(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(isServed(waiting.get()));
    connectionOfLastPing()->setAwaitingAnswer(true);
    auto quiet = connectFrom(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(isServed(quiet.get()));
    test_support::waitUntil([] { return false; }, 2 * limits.silenceMillis);

    auto first = connectFrom(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(isServed(first.get()));
    EXPECT_TRUE(quiet->waitForDisconnected());
    test_support::waitUntil([] { return false; }, 2 * limits.silenceMillis);
    // The newcomer before fell silent in turn and gives way; the waiting one never does.
    auto second = connectFrom(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(isServed(second.get()));
    EXPECT_TRUE(first->waitForDisconnected());
    EXPECT_TRUE(waiting->isConnected());
    EXPECT_EQ(m_pool->sessionlessConnectionCount(), 2);
}

TEST_F(TcpConnectionPoolSessionlessTest, AConnectionThatDoesNotLogInInTimeIsClosed)
{
    TcpConnectionPool::SessionlessLimits limits;
    limits.lifetimeMillis = 1000;
    m_pool->setSessionlessLimits(limits);
    test_support::LogCapture log;

    auto lingering = connectClient();
    TcpConnection* lingeringConnection = connectionOf(lingering.get());
    auto loggedIn = connectClient();
    TcpConnection* loggedInConnection = connectionOf(loggedIn.get());
    ASSERT_TRUE(lingeringConnection && loggedInConnection);
    loggedInConnection->setUserSessionId(QByteArray(32, 's'));

    // Pings keep a connection alive, but not past the time to log in.
    QTimer pings;
    pings.setInterval(50);
    QObject::connect(&pings, &QTimer::timeout,
        [&] { lingering->send(client_server_protocol::TcpPingRequest(1, 0, 0)); });
    pings.start();
    EXPECT_TRUE(lingering->waitForDisconnected(10000));
    pings.stop();
    EXPECT_EQ(log.count(QtWarningMsg,
                  QStringLiteral("Closing a connection that did not log in within 1 s")),
        1);
    EXPECT_TRUE(test_support::waitUntil([&] { return m_pool->connectionCount() == 1; }));
    test_support::waitUntil([] { return false; }, 700);
    EXPECT_TRUE(loggedIn->isConnected());
    EXPECT_TRUE(isServed(loggedIn.get()));
}

} // namespace tcp_connection_test
