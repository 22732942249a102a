/*
 * Holds an outgoing message's encoding on Qt's global thread pool and checks what the rest of the
 * server does meanwhile. The fixture runs all connections on one worker thread and installs a hook
 * that counts each pooled encoding and blocks it until the test opens a gate. A test queues a text
 * of about 3 MB, waits for the count to reach one, acts on the connections, then opens the gate
 * and looks at what the client got. The gate must be open before the pool is drained, or the drain
 * waits forever.
 */
#include "server/tcp_connection/tests/TcpTransportFixture.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "server/tcp_connection/src/impl/OutgoingFrame.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "test_support/src/WaitUntil.h"

#include <QRandomGenerator>
#include <QThreadPool>

#include <atomic>

using client_server_protocol::HandshakeRequest;
using client_server_protocol::NetworkMessageType;
using client_server_protocol::ServerErrorEvent;
using client_server_protocol::TcpPingRequest;
using tcp_connection_impl::OutgoingFrame;
using tcp_connection_impl::TcpSocketWorker;

namespace tcp_connection_test {

namespace {

// About 3 MB in UTF-8 that zlib cannot shrink much, as a page list of random checksums.
QString incompressibleText()
{
    // The fixed seed gives the same text on every run. Characters run from U+4E00 to U+9DFF, each
    // one UTF-16 unit and three UTF-8 bytes: 1,048,576 * 3 = 3,145,728 bytes.
    QRandomGenerator random(65);
    QString text;
    text.reserve(1 << 20);
    for (int i = 0; i < (1 << 20); ++i) {
        text.append(QChar(char16_t(0x4E00 + random.bounded(0x5000))));
    }
    return text;
}

QString explanationAt(const TestProtocolClient& client, int index)
{
    // A message of another type gives a null string, so the caller's comparison fails instead of
    // crashing. The index must be within the messages received.
    const auto* event = dynamic_cast<const ServerErrorEvent*>(client.messages().at(index).get());
    return event ? event->explanation() : QString();
}

} // namespace

/// One worker thread, so that every connection shares it, and encodings handed off it that wait
/// until the test lets them go on.
class TcpSocketWorkerEncodingTest : public TcpTransportFixture
{
protected:
    void SetUp() override
    {
        TcpConnectionPool::stopWorkerThreads();
        TcpConnectionPool::setWorkerThreadCount(1);
        // The hook counts before it blocks, so a count of one tells the test that an encoding is
        // under way. Once the gate is open, the wait returns at once.
        OutgoingFrame::setBeforePooledEncoding([this] {
            m_heldEncodings.fetch_add(1);
            m_isEncodingAllowed.wait(false);
        });
        TcpTransportFixture::SetUp();
    }

    void TearDown() override
    {
        // A failed ASSERT can leave an encoding blocked in the hook, so the gate opens before
        // anything waits for the pool. The hook captures this fixture and is therefore removed
        // only once the pool has drained.
        allowEncoding();
        TcpTransportFixture::TearDown();
        QThreadPool::globalInstance()->waitForDone();
        OutgoingFrame::setBeforePooledEncoding({});
        TcpConnectionPool::setWorkerThreadCount(0);
        TcpConnectionPool::stopWorkerThreads();
    }

    void allowEncoding()
    {
        // The flag changes before the notification, because a woken waiter checks the value again
        // and would go on waiting if it were still false.
        m_isEncodingAllowed.store(true);
        m_isEncodingAllowed.notify_all();
    }

    /// A logged-in connection; with compression, its client offered it in a handshake.
    std::unique_ptr<TestProtocolClient> connectLoggedIn(TcpConnection** connection, bool compress)
    {
        auto client = connectClient();
        *connection = connectionOf(client.get());
        // ASSERT macros need a function returning void, so a failed lookup is left to the caller
        // as a null connection.
        if (!*connection) {
            return client;
        }
        if (compress) {
            // Messages may already have been received, so the wait is for one more than now. It
            // ensures that the server has the compression offer before the test sends an answer.
            const int before = int(m_received.size());
            client->send(HandshakeRequest(1, 5, HostPort(QStringLiteral("127.0.0.1"), m_port),
                FlatSet<short> {
                    short(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark) }));
            EXPECT_TRUE(waitForReceivedCount(before + 1));
        }
        (*connection)->setUserSessionId(QByteArray(32, 's'));
        // Message indexes and counts in the tests then start with their own answers.
        client->clearMessages();
        return client;
    }

    std::atomic<bool> m_isEncodingAllowed { false };
    // Never decremented: it counts encodings that reached the hook, including those since let go.
    std::atomic<int> m_heldEncodings { 0 };
};

TEST_F(TcpSocketWorkerEncodingTest, OtherConnectionsOfTheWorkerAreServedWhileALargeAnswerIsEncoded)
{
    TcpConnection* large = nullptr;
    auto largeClient = connectLoggedIn(&large, true);
    TcpConnection* other = nullptr;
    auto otherClient = connectLoggedIn(&other, true);
    ASSERT_TRUE(large && other);
    const QString text = incompressibleText();

    large->sendToClient(ServerErrorEvent(text));
    large->sendToClient(ServerErrorEvent(QStringLiteral("behind the large one")));
    // Had the worker thread encoded the text itself, the hook would not have counted it and this
    // wait would time out.
    ASSERT_TRUE(test_support::waitUntil([&] { return m_heldEncodings.load() == 1; }, 20000))
        << "the large answer was encoded on the worker thread";
    // The other connection is read and answered meanwhile.
    otherClient->send(TcpPingRequest(7, 0, 0));
    // Both connections share the one worker thread, so receiving this ping shows that the held
    // encoding does not block it.
    ASSERT_TRUE(test_support::waitUntil([&] { return receivedPingIds().contains(7); }, 20000));
    other->sendToClient(ServerErrorEvent(QStringLiteral("small")));
    ASSERT_TRUE(otherClient->waitForMessage(NetworkMessageType::ServerErrorEvent, 20000));
    // Nothing of the large answer's connection passed it either.
    EXPECT_TRUE(largeClient->messages().isEmpty());

    allowEncoding();
    ASSERT_TRUE(largeClient->waitForMessageCount(2, 60000));
    EXPECT_EQ(explanationAt(*largeClient, 0), text);
    EXPECT_EQ(explanationAt(*largeClient, 1), QStringLiteral("behind the large one"));
    // Only the large answer is compressed; the short one goes out plain although the client
    // offered compression.
    EXPECT_EQ(largeClient->compressedFrameCount(), 1);
    EXPECT_EQ(largeClient->undecodableFrameCount(), 0);
}

TEST_F(TcpSocketWorkerEncodingTest, AConnectionThatGoesWhileItsAnswerIsEncodedLeavesNothingBehind)
{
    enum class Way {
        Destroyed,
        ClosedAfterFlush,
        PeerDisconnects,
        Aborted,
        WorkerThreadStops,
    };
    struct Case
    {
        const char* name;
        Way way;
        // The client still gets the answer before its connection closes.
        bool isAnswered;
    };
    const QString text = incompressibleText();
    for (const Case& c : {
             Case { "connection destroyed, as a session's end does", Way::Destroyed, true },
             Case { "close after flush", Way::ClosedAfterFlush, true },
             Case { "peer disconnects", Way::PeerDisconnects, false },
             Case { "connection aborted", Way::Aborted, false },
             Case { "worker thread stops", Way::WorkerThreadStops, false },
         }) {
        SCOPED_TRACE(c.name);
        // The previous case left the gate open. Closing it here is safe because that case drained
        // the pool first.
        m_isEncodingAllowed.store(false);
        m_heldEncodings.store(0);
        TcpConnection* connection = nullptr;
        auto client = connectLoggedIn(&connection, true);
        ASSERT_NE(connection, nullptr);
        // Turns null when the connection is destroyed, after which the raw pointer must not be
        // used.
        const QPointer<TcpConnection> serverSide(connection);

        connection->sendToClient(ServerErrorEvent(text));
        connection->sendToClient(ServerErrorEvent(QStringLiteral("behind")));
        ASSERT_TRUE(test_support::waitUntil([&] { return m_heldEncodings.load() == 1; }, 20000));
        switch (c.way) {
        case Way::Destroyed:
            delete connection;
            break;
        case Way::ClosedAfterFlush:
            connection->closeAfterFlush();
            break;
        case Way::PeerDisconnects:
            client->disconnectFromServer();
            // Waiting here, before the gate opens, makes the encoding finish after its connection
            // is gone.
            ASSERT_TRUE(test_support::waitUntil([&] { return serverSide.isNull(); }, 20000));
            break;
        case Way::Aborted:
            connection->abort();
            ASSERT_TRUE(client->waitForDisconnected(20000));
            break;
        case Way::WorkerThreadStops:
            // The encoding is still held at this point, so stopping the threads must not wait for
            // it; otherwise the gate below would never open.
            TcpConnectionPool::stopWorkerThreads();
            break;
        }
        allowEncoding();
        QThreadPool::globalInstance()->waitForDone();
        // An orderly end still delivers both the held answer and the one queued behind it, in
        // order; the other ways deliver neither.
        if (c.isAnswered) {
            ASSERT_TRUE(client->waitForDisconnected(60000));
            ASSERT_EQ(client->messages().size(), 2);
            EXPECT_EQ(explanationAt(*client, 0), text);
            EXPECT_EQ(explanationAt(*client, 1), QStringLiteral("behind"));
        } else {
            EXPECT_TRUE(client->waitForDisconnected(20000));
            EXPECT_TRUE(client->messages().isEmpty());
        }
        if (c.way != Way::WorkerThreadStops) {
            EXPECT_TRUE(test_support::waitUntil([&] { return serverSide.isNull(); }, 20000));
        }
    }
}

TEST_F(TcpSocketWorkerEncodingTest, APeerThatKeepsSendingButNeverReadsEndsAfterCloseAfterFlush)
{
    // This test needs no held encoding; with the gate shut, a filler message handed to the pool
    // would never go out.
    allowEncoding();
    // Far more than the system's socket buffers take, and still under the pause of its reading,
    // so that the peer's pings keep being read.
    TcpSocketWorker::setMaxOutBufferSizes(256 << 20, 0);
    TcpSocketWorker::setPingTimeoutMillis(2000);
    TcpConnection* connection = nullptr;
    // No compression: a filler of one repeated letter would shrink to almost nothing and could fit
    // into the socket buffers.
    auto client = connectLoggedIn(&connection, false);
    // These settings are static and would outlast the test, so they are reset before the first
    // ASSERT that could return early.
    TcpSocketWorker::setMaxOutBufferSizes(0, 0);
    TcpSocketWorker::setPingTimeoutMillis(0);
    ASSERT_NE(connection, nullptr);
    const QPointer<TcpConnection> serverSide(connection);
    client->setReadingPaused(true);
    const QString filler(1 << 20, QLatin1Char('f'));
    // 24 messages of 1 MiB make about 24 MiB, well under the 256 MiB bound set above.
    for (int i = 0; i < 24; ++i) {
        connection->sendToClient(ServerErrorEvent(filler));
    }
    connection->closeAfterFlush();

    // Its pings keep its ping time-out from running: the socket's own bound on a graceful close
    // that waits for the peer to read ends it.
    int pingId = 0;
    EXPECT_TRUE(test_support::waitUntil(
        [&] {
            // Each poll sends a ping with a new id, so the peer stays active until the server cuts
            // it off.
            client->send(TcpPingRequest(++pingId, 0, 0));
            return client->wasDisconnected();
        },
        60000));
    EXPECT_TRUE(test_support::waitUntil([&] { return serverSide.isNull(); }, 20000));
}

} // namespace tcp_connection_test
