/*
 * Checks the exact bytes a response takes on the wire. A test sets m_handler and calls exchange,
 * which connects, sends one request and returns what came back; the server's signal runs the
 * handler, whose send call starts the writing. The range cases run one shared handler over
 * different statuses, types, sizes and request headers. The last test needs no network and pulls
 * the header block straight from its reader.
 */
#include "http_server_core/src/impl/HttpResponseStreamWriter.h"

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/HttpServer.h"
#include "http_server_core/src/impl/HttpRequestImpl.h"
#include "http_server_core/src/impl/HttpResponseHeadersReader.h"
#include "http_server_core/tests/HttpServerFixture.h"
#include "test_support/src/WaitUntil.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using http_server_core_test::RawClient;
using http_server_core_test::Transport;

/// One request on a fresh connection; the case's handler builds the response.
class HttpResponseStreamWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda looks m_handler up when a request comes, so a test can set it after SetUp. It
        // must do so before the exchange, since calling an empty std::function throws.
        QObject::connect(&m_server, &HttpServer::httpRequest,
            [this](HttpRequestContext* context) { m_handler(context); });
        m_server.startHttpListener(QStringLiteral("127.0.0.1"), 0);
    }

    /// The raw bytes of the response, and whether the server then closed the connection.
    QByteArray exchange(QByteArray const& request, bool* closed = nullptr)
    {
        RawClient client(Transport::Plain, m_server.listeningPort());
        EXPECT_TRUE(client.isConnected());
        client.send(request);
        EXPECT_TRUE(client.waitForResponses(1));
        // Asked for only by a test that expects a close, because a connection kept alive would use
        // up the whole wait.
        if (closed != nullptr)
            *closed = client.waitForDisconnect(3000);
        return client.received();
    }

    HttpServer m_server { nullptr };
    std::function<void(HttpRequestContext*)> m_handler;
};

QByteArray const kRequest = "GET / HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n";

QBuffer* openBuffer(QByteArray const& bytes)
{
    auto* buffer = new QBuffer;
    // The data goes in before the open call, as QBuffer ignores setData while it is open.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

TEST_F(HttpResponseStreamWriterTest, WritesStatusHeadersLengthAndBody)
{
    m_handler = [](HttpRequestContext* context) {
        context->response()->send(QByteArrayLiteral("hello"));
    };
    EXPECT_EQ(exchange(kRequest),
        "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 5\r\n\r\nhello");
}

TEST_F(HttpResponseStreamWriterTest, BodylessResponseSaysZeroWhateverTheApplicationSet)
{
    m_handler = [](HttpRequestContext* context) {
        HttpHeaders& headers = context->response()->headers();
        // With these two on the wire the client would wait for 77 bytes or for chunks that never
        // come. The writer drops both, keeps X-A and adds its own length of zero.
        headers.append(QStringLiteral("Content-Length"), QStringLiteral("77"));
        headers.append(QStringLiteral("Transfer-Encoding"), QStringLiteral("chunked"));
        headers.append(QStringLiteral("X-A"), QStringLiteral("1"));
        context->response()->send();
    };
    EXPECT_EQ(exchange(kRequest),
        "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nX-A: 1\r\nContent-Length: 0\r\n\r\n");
}

TEST_F(HttpResponseStreamWriterTest, ApplicationSaysCloseAndTheConnectionCloses)
{
    m_handler = [](HttpRequestContext* context) {
        // Replaces the default keep-alive, so a single Connection line goes out, and it outweighs
        // the keep-alive the client asked for.
        context->response()->headers().append(
            QStringLiteral("Connection"), QStringLiteral("close"));
        context->response()->send(QByteArrayLiteral("bye"));
    };
    bool closed = false;
    EXPECT_EQ(exchange(kRequest, &closed),
        "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 3\r\n\r\nbye");
    EXPECT_TRUE(closed);
}

struct RangeRule
{
    const char* name;
    QString contentType;
    // Each header brings its own line end, as the test adds only the closing empty line.
    QByteArray requestHeaders;
    int applicationStatus;
    qint64 bodySize;
    QByteArray expectedStart;
    // Whether the Accept-Ranges header, which the handler sets in every case, is still in the
    // response.
    bool acceptRanges;
};

class HttpResponseStreamWriterRangeTest : public HttpResponseStreamWriterTest,
                                          public ::testing::WithParamInterface<RangeRule>
{
};

TEST_P(HttpResponseStreamWriterRangeTest, ChoosesTheBodyByStatusRangeAndIfRange)
{
    RangeRule const& rule = GetParam();
    m_handler = [&rule](HttpRequestContext* context) {
        HttpResponse* response = context->response();
        response->setContentType(rule.contentType);
        response->headers().append(QStringLiteral("ETag"), QStringLiteral("abc"));
        response->headers().append(QStringLiteral("Accept-Ranges"), QStringLiteral("bytes"));
        response->setStatusCode(HttpResponseStatusCode(rule.applicationStatus));
        response->setMessageBody(openBuffer(QByteArray(rule.bodySize, 'z')));
        response->send();
    };
    QByteArray const received = exchange(
        "GET / HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n" + rule.requestHeaders + "\r\n");
    EXPECT_TRUE(received.startsWith(rule.expectedStart)) << received.left(300).constData();
    EXPECT_EQ(received.contains("Accept-Ranges: bytes"), rule.acceptRanges);
}

// With If-Range, only the matching tag lets the range through: abc equals the ETag and gives 206,
// while abd or a date gives 200. A 404 keeps its status and ignores the range. In an empty body
// even byte 0 lies past the end, hence 416. Accept-Ranges stays on the octet-stream answers that
// are neither 206 nor 416.
INSTANTIATE_TEST_SUITE_P(Rules, HttpResponseStreamWriterRangeTest,
    ::testing::Values(
        RangeRule { "IfRangeMatchesETag", QStringLiteral("application/octet-stream"),
            "Range: bytes=100-\r\nIf-Range: abc\r\n", 200, 1000, "HTTP/1.1 206 ", false },
        RangeRule { "IfRangeOtherTag", QStringLiteral("application/octet-stream"),
            "Range: bytes=100-\r\nIf-Range: abd\r\n", 200, 1000, "HTTP/1.1 200 ", true },
        RangeRule { "IfRangeDate", QStringLiteral("application/octet-stream"),
            "Range: bytes=100-\r\nIf-Range: Wed, 21 Oct 2015 07:28:00 GMT\r\n", 200, 1000,
            "HTTP/1.1 200 ", true },
        RangeRule { "NotOkStatusIgnoresRange", QStringLiteral("application/octet-stream"),
            "Range: bytes=100-\r\n", 404, 1000, "HTTP/1.1 404 ", true },
        RangeRule { "OtherContentTypeNoAcceptRanges", QStringLiteral("text/plain"), {}, 200, 10,
            "HTTP/1.1 200 ", false },
        RangeRule { "EmptyBodyFromZeroIsUnsatisfiable", QStringLiteral("application/octet-stream"),
            "Range: bytes=0-\r\n", 200, 0, "HTTP/1.1 416 ", false }),
    [](::testing::TestParamInfo<RangeRule> const& info) { return std::string(info.param.name); });

TEST(HttpResponseHeadersReaderTest, HandsALargeHeaderBlockOutInPieces)
{
    HttpServer server(nullptr);
    auto* request = new http_server_core_impl::HttpRequestImpl(nullptr);
    auto* context = new HttpRequestContext(&server, request);
    HttpResponse* response = context->response();
    // Drops the default Connection header, which would add to the 5000 bytes counted below.
    response->headers() = HttpHeaders();
    // "HTTP/1.1 200 OK\r\n" (17) + "X: " + value + "\r\n" + "\r\n" = 5000 bytes.
    response->headers().append(
        QStringLiteral("X"), QString(5000 - 17 - 3 - 2 - 2, QLatin1Char('v')));
    http_server_core_impl::HttpResponseHeadersReader reader(nullptr);
    ASSERT_TRUE(reader.setBody(context));
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    QList<qint64> pieces;
    // Each read goes on where the last one stopped and writes at most 2048 bytes; 5000 - 2 * 2048
    // leaves 904 for the third.
    while (!reader.atEnd())
        pieces.append(reader.read(&output, 2048));
    EXPECT_EQ(pieces, (QList<qint64> { 2048, 2048, 904 }));
    EXPECT_TRUE(output.data().endsWith("v\r\n\r\n"));
    // The context owns the request handed to it, so this frees both while the server is still
    // alive.
    delete context;
}

} // namespace
