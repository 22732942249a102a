#include "server/tcp_connection/tests/TcpTransportFixture.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "serialization/src/DataFrame.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

using client_server_protocol::HandshakeRequest;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::ServerErrorEvent;
using client_server_protocol::TcpPingRequest;
using tcp_connection_impl::TcpSocketWorker;

namespace tcp_connection_test {

namespace {

constexpr short kCompressionMark
    = short(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark);

QByteArray withWrongChecksum(const QByteArray& frame)
{
    QByteArray bytes = frame;
    bytes[12] = char(bytes[12] ^ 0x01);
    return bytes;
}

// Lets the event loops of the test and of the worker threads run for a while, for the checks
// that something does not happen.
void spinFor(int millis)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < millis) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Pings 1..count in one write.
void sendPings(TestProtocolClient* client, int count)
{
    QList<TcpPingRequest> pings;
    for (int id = 1; id <= count; ++id) {
        pings.append(TcpPingRequest(id, 0, 0));
    }
    QList<const client_server_protocol::NetworkMessage*> batch;
    for (const TcpPingRequest& ping : std::as_const(pings)) {
        batch.append(&ping);
    }
    client->sendInOneWrite(batch);
}

QList<int> idsUpTo(int count)
{
    QList<int> ids;
    for (int id = 1; id <= count; ++id) {
        ids.append(id);
    }
    return ids;
}

} // namespace

class TcpSocketWorkerTest : public TcpTransportFixture
{
protected:
    /// Answers every ping of a logged-in connection with its id and the filler.
    void answerPingsWith(const QString& filler)
    {
        QObject::connect(m_pool, &TcpConnectionPool::networkMessage, m_pool,
            [filler](const client_server_protocol::NetworkMessage& message, TcpConnection* to) {
                const auto* ping = dynamic_cast<const TcpPingRequest*>(&message);
                if (ping && !to->userSessionId().isEmpty()) {
                    to->sendToClient(ServerErrorEvent(QString::number(ping->requestId()) + filler));
                }
            });
    }
    /// The ids of the answers of answerPingsWith() that the client got, in arrival order.
    static QList<int> answeredIds(const TestProtocolClient& client, const QString& filler)
    {
        QList<int> answered;
        for (const auto& message : client.messages()) {
            if (const auto* event = dynamic_cast<const ServerErrorEvent*>(message.get())) {
                answered.append(event->explanation().chopped(filler.size()).toInt());
            }
        }
        return answered;
    }
};

TEST_F(TcpSocketWorkerTest, FramesInOneRecordAndFramesSplitOverManyReadsArriveOnceInOrder)
{
    auto client = connectClient();
    // The first frames arrive with the socket: the listener only peeked at them, and no new
    // bytes follow to raise a read event.
    QList<TcpPingRequest> pings;
    for (int id = 1; id <= 50; ++id) {
        pings.append(TcpPingRequest(id, id * 10, 0));
    }
    QList<const client_server_protocol::NetworkMessage*> batch;
    for (const TcpPingRequest& ping : pings) {
        batch.append(&ping);
    }
    client->sendInOneWrite(batch);
    ASSERT_TRUE(waitForReceivedCount(50));

    client->sendSplit(TcpPingRequest(51, 0, 0), 3);
    client->sendSplit(TcpPingRequest(52, 0, 0), 1);
    ASSERT_TRUE(waitForReceivedCount(52));

    QList<int> expected;
    for (int id = 1; id <= 52; ++id) {
        expected.append(id);
    }
    spinFor(100);
    EXPECT_EQ(receivedPingIds(), expected);
    for (const Received& received : m_received) {
        EXPECT_EQ(received.connection, m_received.first().connection);
    }
}

TEST_F(TcpSocketWorkerTest, UndecodableAndCorruptFramesAreDroppedAndTheConnectionGoesOn)
{
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_NE(connection, nullptr);
    const int before = int(m_received.size());
    test_support::LogCapture log;

    // A frame whose payload is no message is skipped; the one behind it still arrives in the
    // same read.
    client->sendRaw(DataFrame(QByteArray("\xff\xfe", 2)).toByteArray()
        + TestProtocolClient::frame(TcpPingRequest(1, 0, 0)));
    ASSERT_TRUE(waitForReceivedCount(before + 1));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot create NetworkMessage from DataFrame.")), 1);

    // A frame dropped for its checksum lets the frames behind it through in the same read,
    // without further bytes from the client.
    client->sendRaw(withWrongChecksum(TestProtocolClient::frame(TcpPingRequest(2, 0, 0)))
        + TestProtocolClient::frame(TcpPingRequest(3, 0, 0))
        + TestProtocolClient::frame(TcpPingRequest(4, 0, 0)));
    ASSERT_TRUE(waitForReceivedCount(before + 3));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong checksum: ")), 1);
    EXPECT_EQ(receivedPingIds().mid(receivedPingIds().size() - 3), (QList<int> { 1, 3, 4 }));
    EXPECT_TRUE(client->isConnected());
}

TEST_F(TcpSocketWorkerTest, LatestHandshakeDecidesWhetherLargeMessagesGoOutCompressed)
{
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_NE(connection, nullptr);
    const ServerErrorEvent large(QString(4000, QLatin1Char('z')));

    struct Step
    {
        const char* name;
        std::optional<HandshakeRequest> handshake;
        bool compressed;
    };
    const QList<Step> steps = {
        { "before any handshake", std::nullopt, false },
        { "handshake offering compression",
            HandshakeRequest(1, 5, HostPort(QStringLiteral("127.0.0.1"), m_port),
                FlatSet<short> { 1, 3, 70, kCompressionMark }),
            true },
        { "handshake without the mark",
            HandshakeRequest(
                2, 5, HostPort(QStringLiteral("127.0.0.1"), m_port), FlatSet<short> { 1, 3, 70 }),
            false },
        { "handshake offering it again",
            HandshakeRequest(3, 5, HostPort(QStringLiteral("127.0.0.1"), m_port),
                FlatSet<short> { kCompressionMark }),
            true },
        { "handshake without a type list", HandshakeRequest(), false },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.handshake) {
            const int before = int(m_received.size());
            client->send(*step.handshake);
            ASSERT_TRUE(waitForReceivedCount(before + 1));
        }
        client->clearMessages();
        connection->sendToClient(large);
        const auto event = client->waitFor<ServerErrorEvent>(NetworkMessageType::ServerErrorEvent);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->explanation(), large.explanation());
        EXPECT_EQ(client->compressedFrameCount(), step.compressed ? 1 : 0);
    }
    // Small messages are never worth it.
    client->clearMessages();
    connection->sendToClient(ServerErrorEvent(QStringLiteral("short")));
    ASSERT_TRUE(client->waitForMessage(NetworkMessageType::ServerErrorEvent));
    EXPECT_EQ(client->compressedFrameCount(), 0);
}

TEST_F(TcpSocketWorkerTest, MessagesReachTheClientInCallOrder)
{
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_NE(connection, nullptr);
    // Logged in: before login a connection is sent so little that this would close it.
    connection->setUserSessionId(QByteArray(32, 's'));
    for (int i = 0; i < 300; ++i) {
        // Sizes vary so that some writes are split and some are not.
        connection->sendToClient(ServerErrorEvent(
            QString::number(i) + QLatin1Char(':') + QString((i * 97) % 5000, QLatin1Char('.'))));
    }
    ASSERT_TRUE(client->waitForMessageCount(300, 20000));
    for (int i = 0; i < 300; ++i) {
        const auto* event = dynamic_cast<const ServerErrorEvent*>(client->messages().at(i).get());
        ASSERT_NE(event, nullptr);
        EXPECT_TRUE(event->explanation().startsWith(QString::number(i) + QLatin1Char(':'))) << i;
    }
}

TEST_F(TcpSocketWorkerTest, PingTimeoutAbortsAnIdleConnectionAndAnyByteKeepsItAlive)
{
    // The real time-out is 45 s; the count restarts on every read event alike.
    TcpSocketWorker::setPingTimeoutMillis(1500);
    auto quiet = connectClient();
    auto chatty = connectClient();
    TcpConnection* quietConnection = connectionOf(quiet.get());
    TcpConnection* chattyConnection = connectionOf(chatty.get());
    TcpSocketWorker::setPingTimeoutMillis(0);
    ASSERT_NE(quietConnection, nullptr);
    ASSERT_NE(chattyConnection, nullptr);
    QSignalSpy destroyed(m_pool, &TcpConnectionPool::connectionDestroyed);

    QElapsedTimer elapsed;
    elapsed.start();
    QPointer<TcpConnection> quietPointer = quietConnection;
    while (!quiet->wasDisconnected() && elapsed.elapsed() < 30000) {
        // A single stray byte (no frame at all) every 200 ms.
        chatty->sendRaw(QByteArray("x"));
        spinFor(200);
    }
    EXPECT_TRUE(quiet->wasDisconnected());
    EXPECT_TRUE(test_support::waitUntil([&] { return quietPointer.isNull(); }));
    EXPECT_EQ(destroyed.count(), 1);
    EXPECT_TRUE(chatty->isConnected());
    EXPECT_EQ(
        m_pool->findConnectionByConnectionId(QString::fromUtf8(chattyConnection->connectionId())),
        chattyConnection);
}

TEST_F(TcpSocketWorkerTest, APeerThatStopsReadingIsReadNoFurtherAndIsServedInFullOnceItReads)
{
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_NE(connection, nullptr);
    connection->setUserSessionId(QByteArray(32, 's'));
    // Every ping is answered with 256 KiB: the answers outgrow what the client reads.
    const QString filler(1 << 18, QLatin1Char('a'));
    answerPingsWith(filler);
    client->setReadingPaused(true);
    test_support::LogCapture log;

    constexpr int kCount = 300;
    sendPings(client.get(), kCount);

    // The server reads until the answers pile up, then no further: TCP holds back the rest.
    const auto receivedPings = [&] { return int(receivedPingIds().size()) - 1; };
    ASSERT_TRUE(test_support::waitUntil([&] { return receivedPings() > 0; }));
    int stalledAt = -1;
    for (int round = 0; round < 50 && stalledAt != receivedPings(); ++round) {
        stalledAt = receivedPings();
        spinFor(200);
    }
    EXPECT_LT(stalledAt, kCount);
    EXPECT_TRUE(client->isConnected());

    // Reading again, the client gets every answer, in order, on the same connection.
    client->setReadingPaused(false);
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return client->countOfType(NetworkMessageType::ServerErrorEvent) >= kCount; },
        120000));
    EXPECT_EQ(answeredIds(*client, filler), idsUpTo(kCount));
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("does not read its answers")), 0);
}

TEST_F(TcpSocketWorkerTest, PipelinedRequestsWithLargeAnswersAreAllServedToAClientThatReads)
{
    // Each ping is answered with about 1 MiB, as a page of long messages is: what a pass would
    // answer at once, for every request the connection had read ahead, is more than the bound
    // of what the connection may hold for its peer. The pings that find the connection, sent
    // before its login, are not answered.
    const QString filler(1 << 20, QLatin1Char('p'));
    answerPingsWith(filler);
    struct Case
    {
        const char* name;
        bool isReading;
    };
    for (const Case c :
        { Case { "a client that reads", true }, Case { "one that never reads", false } }) {
        SCOPED_TRACE(c.name);
        // The peer that never reads is left to its ping time-out, shortened for the test.
        TcpSocketWorker::setPingTimeoutMillis(c.isReading ? 0 : 2000);
        auto client = connectClient();
        TcpConnection* connection = connectionOf(client.get());
        TcpSocketWorker::setPingTimeoutMillis(0);
        ASSERT_NE(connection, nullptr);
        connection->setUserSessionId(QByteArray(32, 's'));
        client->clearMessages();
        client->setReadingPaused(!c.isReading);
        test_support::LogCapture log;

        constexpr int kCount = 100;
        sendPings(client.get(), kCount);

        if (!c.isReading) {
            // Closed all the same, by the rule for a peer that does not read.
            const QPointer<TcpConnection> serverSide(connection);
            EXPECT_TRUE(test_support::waitUntil([&] { return serverSide.isNull(); }, 60000));
            continue;
        }
        ASSERT_TRUE(test_support::waitUntil(
            [&] {
                return client->countOfType(NetworkMessageType::ServerErrorEvent) >= kCount
                    || client->wasDisconnected();
            },
            120000));
        EXPECT_EQ(answeredIds(*client, filler), idsUpTo(kCount));
        EXPECT_TRUE(client->isConnected());
        EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("does not read its answers")), 0);
    }
}

TEST_F(TcpSocketWorkerTest, AnswersPastTheOutBufferBoundCloseTheConnectionAndNoneIsSkipped)
{
    // 4 MiB for the test; reading pauses at a fifth of it.
    TcpSocketWorker::setMaxOutBufferSizes(4 << 20, 0);
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    TcpSocketWorker::setMaxOutBufferSizes(0, 0);
    ASSERT_NE(connection, nullptr);
    connection->setUserSessionId(QByteArray(32, 's'));
    client->setReadingPaused(true);
    test_support::LogCapture log;

    // About 1 MiB each, as events a room's traffic sends whether the client reads or not; far
    // more than the bound and what the system's socket buffers take.
    const QString filler(1 << 20, QLatin1Char('c'));
    constexpr int kCount = 60;
    for (int i = 0; i < kCount; ++i) {
        connection->sendToClient(ServerErrorEvent(QString::number(i) + filler));
    }
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return log.count(QtWarningMsg, QStringLiteral("does not read its answers")) > 0; },
        30000))
        << "the server kept every frame";

    // What the client still reads is the start of what it was sent, without a gap.
    client->setReadingPaused(false);
    EXPECT_TRUE(client->waitForDisconnected(30000));
    QList<int> received;
    for (const auto& message : client->messages()) {
        if (const auto* event = dynamic_cast<const ServerErrorEvent*>(message.get())) {
            received.append(event->explanation().chopped(filler.size()).toInt());
        }
    }
    EXPECT_LT(received.size(), kCount);
    for (int i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received.at(i), i);
    }
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("does not read its answers")), 1);
    // The line operators look for comes first, critical, then the one that tells the close.
    QStringList lines;
    for (const test_support::LogCapture::Entry& entry : log.entries()) {
        if (entry.type == QtCriticalMsg || entry.text.contains(QStringLiteral("does not read"))) {
            lines.append(entry.text);
        }
    }
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.at(0),
        QStringLiteral("Unable to send networkMessage to client because m_outBuffer is full."));
    EXPECT_TRUE(lines.at(1).startsWith(
        QStringLiteral("Closing a connection that does not read its answers;")));
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("m_outBuffer is full")), 1);
}

TEST_F(TcpSocketWorkerTest, PeerThatSendsNoFrameWithinTheLargestFrameSizeIsCutOff)
{
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_NE(connection, nullptr);
    test_support::LogCapture log;

    // Noise without a magic costs the server 7 bytes, however much of it comes.
    client->sendRaw(QByteArray(9 << 20, 'n'));
    client->send(TcpPingRequest(77, 0, 0));
    ASSERT_TRUE(test_support::waitUntil([&] { return receivedPingIds().contains(77); }, 180000));
    EXPECT_TRUE(client->isConnected());

    // A few frames dropped for their checksum are a client's fault the connection survives; a
    // stream of nothing else is no protocol, and would fill the log line by line.
    const QByteArray bad = withWrongChecksum(DataFrame(QByteArray()).toByteArray());
    QByteArray few;
    for (int i = 0; i < TcpSocketWorker::MaxDroppedFramesInARow; ++i) {
        few += bad;
    }
    client->sendRaw(few + TestProtocolClient::frame(TcpPingRequest(78, 0, 0)) + few);
    ASSERT_TRUE(test_support::waitUntil([&] { return receivedPingIds().contains(78); }));
    EXPECT_TRUE(client->isConnected());
    client->sendRaw(bad);
    EXPECT_TRUE(client->waitForDisconnected(60000));
    EXPECT_TRUE(test_support::waitUntil([&] { return m_pool->connectionCount() == 0; }, 60000));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong checksum: ")),
        2 * TcpSocketWorker::MaxDroppedFramesInARow + 1);
    EXPECT_EQ(log.criticalCount(QStringLiteral("frames with a wrong checksum in a row")), 1);
}

TEST_F(TcpSocketWorkerTest, AnswersQueuedJustBeforeTheConnectionGoesAreDeliveredFirst)
{
    struct Case
    {
        const char* name;
        bool closeAfterFlush; // otherwise the connection is destroyed, as a session's end does
    };
    for (const Case c :
        { Case { "close after flush", true }, Case { "connection destroyed", false } }) {
        SCOPED_TRACE(c.name);
        auto client = connectClient();
        TcpConnection* connection = connectionOf(client.get());
        ASSERT_NE(connection, nullptr);
        connection->setUserSessionId(QByteArray(32, 's'));
        for (int i = 0; i < 5; ++i) {
            connection->sendToClient(
                ServerErrorEvent(QString::number(i) + QString(200000, QLatin1Char('.'))));
        }
        if (c.closeAfterFlush) {
            connection->closeAfterFlush();
            connection->sendToClient(ServerErrorEvent(QStringLiteral("after the close")));
        } else {
            delete connection;
        }
        ASSERT_TRUE(client->waitForDisconnected(20000));
        EXPECT_EQ(client->countOfType(NetworkMessageType::ServerErrorEvent), 5);
        EXPECT_EQ(client->undecodableFrameCount(), 0);
        EXPECT_TRUE(test_support::waitUntil([&] { return m_pool->connectionCount() == 0; }));
    }
}

TEST_F(TcpSocketWorkerTest, DisconnectionDestroysConnectionAndLogsTheSocketStatistics)
{
    test_support::LogCapture log;
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_NE(connection, nullptr);
    connection->sendToClient(ServerErrorEvent(QStringLiteral("bye")));
    ASSERT_TRUE(client->waitForMessage(NetworkMessageType::ServerErrorEvent));
    QSignalSpy destroyed(m_pool, &TcpConnectionPool::connectionDestroyed);
    client->disconnectFromServer();
    ASSERT_TRUE(test_support::waitUntil([&] { return destroyed.count() == 1; }));
    EXPECT_TRUE(
        test_support::waitUntil([&] { return log.contains(QStringLiteral("Destroyed;")); }));
    EXPECT_TRUE(log.contains(QStringLiteral("Disconnected From Host; peer:")));
    EXPECT_TRUE(log.contains(QStringLiteral("TcpConnection destroyed")));
    QString statistics;
    for (const QString& text : log.texts()) {
        if (text.startsWith(QStringLiteral("Destroyed;"))) {
            statistics = text;
        }
    }
    EXPECT_TRUE(statistics.startsWith(QStringLiteral("Destroyed; Peer: 127.0.0.1, Uptime: ")))
        << statistics.toStdString();
    EXPECT_TRUE(statistics.contains(QStringLiteral(", Sent: ")));
    EXPECT_TRUE(statistics.contains(QStringLiteral(", Received: ")));
}

} // namespace tcp_connection_test
