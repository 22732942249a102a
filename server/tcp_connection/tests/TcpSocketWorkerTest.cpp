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

constexpr short kCompressionMark = short(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark);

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

} // namespace

class TcpSocketWorkerTest : public TcpTransportFixture
{ };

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

    // A frame dropped for its checksum holds the frames behind it until the next read.
    client->sendRaw(withWrongChecksum(TestProtocolClient::frame(TcpPingRequest(2, 0, 0)))
        + TestProtocolClient::frame(TcpPingRequest(3, 0, 0)));
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return log.criticalCount(QStringLiteral("Wrong checksum: ")) == 1; }));
    spinFor(200);
    EXPECT_EQ(m_received.size(), before + 1);
    client->send(TcpPingRequest(4, 0, 0));
    ASSERT_TRUE(waitForReceivedCount(before + 3));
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
            HandshakeRequest(2, 5, HostPort(QStringLiteral("127.0.0.1"), m_port),
                FlatSet<short> { 1, 3, 70 }),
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
    EXPECT_EQ(m_pool->findConnectionByConnectionId(QString::fromUtf8(chattyConnection->connectionId())),
        chattyConnection);
}

TEST_F(TcpSocketWorkerTest, OutBufferCapCountsWhatTheSocketStillHolds)
{
    auto client = connectClient();
    TcpConnection* connection = connectionOf(client.get());
    ASSERT_NE(connection, nullptr);
    client->setReadingPaused(true);
    test_support::LogCapture log;
    const QString fullText
        = QStringLiteral("Unable to send networkMessage to client because m_outBuffer is full.");

    // About 1 MiB each, uncompressed (no handshake offered compression): 60 of them are more
    // than the cap, and a peer that does not read leaves them with the server.
    const ServerErrorEvent chunk(QString(1 << 20, QLatin1Char('c')));
    for (int i = 0; i < 60; ++i) {
        connection->sendToClient(chunk);
    }
    ASSERT_TRUE(test_support::waitUntil([&] { return log.criticalCount(fullText) > 0; }, 30000))
        << "the server kept every frame";
    EXPECT_TRUE(client->isConnected());

    // Once the peer reads again, later messages that fit are sent.
    client->setReadingPaused(false);
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return client->countOfType(NetworkMessageType::ServerErrorEvent) >= 20; }, 60000));
    connection->sendToClient(ServerErrorEvent(QStringLiteral("after the jam")));
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            const auto& messages = client->messages();
            return !messages.isEmpty()
                && static_cast<const ServerErrorEvent*>(messages.last().get())->explanation()
                == QStringLiteral("after the jam");
        },
        60000));
    // Every chunk was either sent whole or dropped whole.
    const int dropped = log.criticalCount(fullText);
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(client->countOfType(NetworkMessageType::ServerErrorEvent) - 1 + dropped, 60);
    EXPECT_EQ(client->undecodableFrameCount(), 0);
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

    // Frames dropped for their checksum one per read let the rest pile up: past the largest
    // frame and its header the connection goes.
    const QByteArray bad = withWrongChecksum(DataFrame(QByteArray()).toByteArray());
    QByteArray flood;
    flood.reserve(9 << 20);
    while (flood.size() < (9 << 20)) {
        flood += bad;
    }
    client->sendRaw(flood);
    // Generous bounds: a sanitizer build on a loaded machine reads this slowly.
    EXPECT_TRUE(client->waitForDisconnected(180000));
    EXPECT_TRUE(test_support::waitUntil([&] { return m_pool->connectionCount() == 0; }, 60000));
    EXPECT_GE(log.criticalCount(QStringLiteral("closing the connection")), 1);
}

TEST_F(TcpSocketWorkerTest, AnswersQueuedJustBeforeTheConnectionGoesAreDeliveredFirst)
{
    struct Case
    {
        const char* name;
        bool closeAfterFlush; // otherwise the connection is destroyed, as a session's end does
    };
    for (const Case c : { Case { "close after flush", true }, Case { "connection destroyed", false } }) {
        SCOPED_TRACE(c.name);
        auto client = connectClient();
        TcpConnection* connection = connectionOf(client.get());
        ASSERT_NE(connection, nullptr);
        for (int i = 0; i < 5; ++i) {
            connection->sendToClient(ServerErrorEvent(QString::number(i) + QString(200000, QLatin1Char('.'))));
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
    EXPECT_TRUE(test_support::waitUntil([&] { return log.contains(QStringLiteral("Destroyed;")); }));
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
