/*
 * Checks how the first bytes of a connection are sorted into a protocol, first on plain byte
 * arrays and then on a live socket. One table of rows feeds two parameterized tests: the first
 * hands each row to resolveBytes() whole, and the second feeds it in pieces to a stateful Scan and
 * expects the same verdict. The last test runs the resolver over a loopback connection, where it
 * checks the size limits and that the inspected bytes stay readable.
 */
#include "qtaux_network/src/TcpSocketProtocolResolver.h"

#include "test_support/src/TestNames.h"
#include "test_support/src/WaitUntil.h"

#include <QByteArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

using Protocol = TcpSocketProtocolResolver::Protocol;

struct ResolveCase
{
    const char* name;
    // A QByteArray carries its own length, so a row can hold NUL bytes that would cut a C string
    // short.
    QByteArray bytes;
    Protocol expected;
};

QByteArray headerLines(qsizetype totalSize)
{
    QByteArray bytes = "GET / HTTP/1.1\r\n";
    while (bytes.size() < totalSize)
        bytes += "X-Filler: 0123456789abcdef\r\n";
    return bytes.left(totalSize);
}

// Gives the first eight bytes of a TLS handshake record, with the handshake type as the sixth
// byte. The explicit lengths are needed because both literals contain a NUL.
QByteArray clientHelloHead(char handshakeType)
{
    return QByteArray("\x16\x03\x01\x02\x00", 5) + handshakeType + QByteArray("\x00\x01", 2);
}

class ResolveBytesTest : public testing::TestWithParam<ResolveCase>
{
};

TEST_P(ResolveBytesTest, ClassifiesFirstBytes)
{
    EXPECT_EQ(TcpSocketProtocolResolver::resolveBytes(GetParam().bytes), GetParam().expected);
}

// Rows come in near pairs that differ in one deciding detail. Seven bytes of the magic stay
// Undetermined while the eighth settles it. PUT or HEAD is Http from its first bytes, but GET
// waits for its header lines, since it may still turn out to be a WebSocket upgrade. That upgrade
// is recognized once both of its lines are complete, even before the blank line.
const ResolveCase resolveCases[] = {
    { "empty", QByteArray(), TcpSocketProtocolResolver::Undetermined },
    { "seven bytes of the magic", "QLNARDF", TcpSocketProtocolResolver::Undetermined },
    { "data frame magic", "QLNARDF:", TcpSocketProtocolResolver::DataFrame },
    { "data frame magic and payload", "QLNARDF:\x01\x02", TcpSocketProtocolResolver::DataFrame },
    { "client hello", clientHelloHead(1), TcpSocketProtocolResolver::SslHandshake },
    { "handshake record without client hello", clientHelloHead(2),
        TcpSocketProtocolResolver::Unknown },
    { "put on its first bytes", "PUT /a HT", TcpSocketProtocolResolver::Http },
    { "patch on its first bytes", "PATCH /a", TcpSocketProtocolResolver::Http },
    { "connect on its first bytes", "CONNECT ", TcpSocketProtocolResolver::Http },
    { "trace on its first bytes", "TRACE /a", TcpSocketProtocolResolver::Http },
    { "head on its first bytes", "HEAD /ab", TcpSocketProtocolResolver::Http },
    { "post without a space", "POSTPOST", TcpSocketProtocolResolver::Http },
    { "lower-case method", "put /abc", TcpSocketProtocolResolver::Unknown },
    { "get without a line yet", "GET /abc HTTP/1.1", TcpSocketProtocolResolver::Undetermined },
    { "get with open header block", "GET / HTTP/1.1\r\nHost: a\r\n",
        TcpSocketProtocolResolver::Undetermined },
    { "get with header block", "GET / HTTP/1.1\r\nHost: a\r\n\r\n",
        TcpSocketProtocolResolver::Http },
    { "get followed by another letter", "GETX / HTTP/1.1\r\n\r\n",
        TcpSocketProtocolResolver::Http },
    { "websocket upgrade first", "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n",
        TcpSocketProtocolResolver::WebSocket },
    { "websocket connection first any case",
        "GET / HTTP/1.1\r\nCONNECTION: upgrade\r\nhost: a\r\nupgrade: WebSocket\r\n\r\n",
        TcpSocketProtocolResolver::WebSocket },
    { "connection with two tokens",
        "GET / HTTP/1.1\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n\r\n",
        TcpSocketProtocolResolver::Http },
    { "upgrade lines after the blank line",
        "GET / HTTP/1.1\r\n\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n",
        TcpSocketProtocolResolver::Http },
    { "upgrade lines with bare line feeds",
        "GET / HTTP/1.1\nUpgrade: websocket\nConnection: Upgrade\n",
        TcpSocketProtocolResolver::Undetermined },
    { "header block at the size bound",
        headerLines(TcpSocketProtocolResolver::MaxGetHeaderBlockSize),
        TcpSocketProtocolResolver::Undetermined },
    { "header block past the size bound",
        headerLines(TcpSocketProtocolResolver::MaxGetHeaderBlockSize + 1),
        TcpSocketProtocolResolver::Unknown },
    { "upgrade text inside a longer line",
        "GET / HTTP/1.1\r\nX-Upgrade: websocket\r\nX: Connection: Upgrade\r\n\r\n",
        TcpSocketProtocolResolver::Http },
    { "long header lines before the upgrade",
        "GET / HTTP/1.1\r\nX-Long: " + QByteArray(300, 'u') + "\r\nUpgrade: websocket\r\n"
            + "Connection: Upgrade\r\n\r\n",
        TcpSocketProtocolResolver::WebSocket },
    { "header block ending in the first bytes", "GET\r\n\r\nxx", TcpSocketProtocolResolver::Http },
    { "garbage", QByteArray("\x00\x01\x02garbage", 10), TcpSocketProtocolResolver::Unknown },
};

// Fed in two pieces split at every position (at a stride for the long rows) and byte by byte, the
// scan decides each prefix as a look at the prefix whole does: no line is missed or taken twice
// where a piece ends inside it.
TEST_P(ResolveBytesTest, DecidesTheSameHoweverTheBytesAreSplit)
{
    const QByteArray& bytes = GetParam().bytes;
    // The row with 300 filler letters is still under 1024 bytes, so it too is split at each
    // position.
    const qsizetype stride = bytes.size() > 1024 ? 97 : 1;
    for (qsizetype split = 0; split <= bytes.size(); split += stride) {
        // A Scan remembers what it was fed, so each split needs a fresh one.
        TcpSocketProtocolResolver::Scan scan;
        EXPECT_EQ(scan.feed(QByteArrayView(bytes).first(split)),
            TcpSocketProtocolResolver::resolveBytes(bytes.left(split)))
            << "split at " << split;
        // Only the remainder is passed here, and a verdict already reached must hold. With
        // "QLNARDF:\x01\x02" split at 8, the first feed already gives DataFrame and the two
        // payload bytes must not change it.
        EXPECT_EQ(scan.feed(QByteArrayView(bytes).sliced(split)), GetParam().expected)
            << "split at " << split;
    }
    TcpSocketProtocolResolver::Scan scan;
    // Stays as it is for rows that never reach a verdict, including the empty one, for which the
    // loop does not run.
    Protocol decided = TcpSocketProtocolResolver::Undetermined;
    for (qsizetype fed = 0; fed < bytes.size(); ++fed) {
        const Protocol protocol = scan.feed(QByteArrayView(bytes).sliced(fed, 1));
        if (protocol != TcpSocketProtocolResolver::Undetermined) {
            decided = protocol;
            break;
        }
    }
    EXPECT_EQ(decided, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ResolveBytesTest, testing::ValuesIn(resolveCases), test_support::CaseName());

// A request line that never ends waits up to the bound and is refused one byte past it, and the
// socket under inspection never holds more than its read-buffer bound however much is sent.
TEST(TcpSocketProtocolResolverTest, UnendingRequestLineIsRefusedPastTheBound)
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which the client then reads back from the server.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(test_support::waitUntil([&] { return server.hasPendingConnections(); }));
    QPointer<QTcpSocket> accepted = server.nextPendingConnection();
    // The server is the parent of sockets it hands out and would delete them with itself, so the
    // socket is detached.
    accepted->setParent(nullptr);
    QObject listener;
    auto* resolver = new TcpSocketProtocolResolver(accepted, &listener);
    // Connected before the client writes anything, so no signal can be missed.
    QSignalSpy resolved(resolver, &TcpSocketProtocolResolver::resolved);

    // "GET /" takes 5 bytes, so the total is exactly the bound.
    const QByteArray atBound
        = "GET /" + QByteArray(TcpSocketProtocolResolver::MaxGetHeaderBlockSize - 5, 'a');
    client.write(atBound);
    // TCP may deliver the bytes in several pieces, so the checks below wait until the full amount
    // is buffered.
    ASSERT_TRUE(test_support::waitUntil([&] {
        return accepted->bytesAvailable() == TcpSocketProtocolResolver::MaxGetHeaderBlockSize;
    }));
    EXPECT_EQ(resolved.count(), 0);
    EXPECT_EQ(resolver->m_protocol, TcpSocketProtocolResolver::Undetermined);

    // One more byte would pass the bound; a whole mebibyte is sent so that the read buffer also
    // fills up to its limit.
    client.write(QByteArray(1 << 20, 'a'));
    ASSERT_TRUE(test_support::waitUntil([&] { return resolved.count() == 1; }));
    EXPECT_EQ(resolver->m_protocol, TcpSocketProtocolResolver::Unknown);
    // Refusal must leave the socket alive, and the QPointer would be null had it been deleted.
    ASSERT_FALSE(accepted.isNull());
    EXPECT_EQ(accepted->readBufferSize(), TcpSocketProtocolResolver::UnresolvedReadBufferSize);
    EXPECT_EQ(accepted->bytesAvailable(), TcpSocketProtocolResolver::UnresolvedReadBufferSize);
    // Nothing was consumed: the request line is still there from its first byte.
    EXPECT_EQ(accepted->peek(atBound.size()), atBound);
}

} // namespace
