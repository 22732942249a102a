/*
 * Exercises the HTTP server over real loopback connections: keep-alive, pipelining, ranges,
 * sessions, body framing, pacing and the files that multipart parts are stored in. A fixture
 * starts the server on a free port and counts each request that reaches the application, then
 * hands it to a test's own handler or to a small set of built-in routes. Tests judge the outcome
 * from the bytes the client received, the request count, captured log lines and contexts held back
 * on purpose. Some settings are static and outlive a server, so tests that change them put them
 * back.
 */
#include "http_server_core/src/HttpServer.h"

#include "http_server_core/src/HttpMultipartPartDevice.h"
#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestBody.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/HttpSession.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyReader.h"
#include "http_server_core/src/impl/HttpSessionPool.h"
#include "http_server_core/src/impl/ServerSocketHandler.h"
#include "http_server_core/tests/HttpServerFixture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

// Lets the expiry test place a session's last access at a chosen moment, so that thirty minutes
// can pass without waiting.
class HttpSessionTestAccess
{
public:
    static void setLastAccessTime(HttpSession* session, qint64 ms)
    {
        session->m_lastAccessTime = ms;
    }
};

namespace {

using http_server_core_test::RawClient;
using http_server_core_test::runCurl;
using http_server_core_test::TestCertificate;
using http_server_core_test::Transport;

/// Hands the server TLS-capable sockets that never start encryption: plain HTTP carried by a
/// QSslSocket, as a listener that decides on TLS later would hand over.
class UnencryptedSslSocketServer : public QTcpServer
{
public:
    explicit UnencryptedSslSocketServer(HttpServer* server)
        : m_server(server)
    { }

protected:
    // Replaces the default handling, so the connection never enters the pending queue of
    // QTcpServer; the descriptor goes straight into a QSslSocket on which encryption is not
    // started.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket;
        socket->setSocketDescriptor(descriptor);
        m_server->handleIncomingConnection(socket);
    }

private:
    HttpServer* m_server;
};

class HttpServerFixture : public ::testing::Test
{
protected:
    // Starts one server on the loopback address. expectContinue decides when the application sees
    // a request with a body: with true, once the body is complete; with false, as soon as the
    // headers are in. The assertions need a function that returns void, so the port is left in
    // m_port.
    void startServer(Transport transport, bool expectContinue = true)
    {
        m_transport = transport;
        m_server = std::make_unique<HttpServer>(expectContinue, nullptr);
        // The routes below take bodies (/echo, uploads), and an application raises the bound
        // for such routes.
        m_server->setMaxBodySize(HttpServer::DefaultTemporaryFileBytesLimit);
        QObject::connect(m_server.get(), &HttpServer::httpRequest,
            [this](HttpRequestContext* context) { onRequest(context); });
        if (transport == Transport::Tls) {
            TestCertificate const& tls = TestCertificate::instance();
            ASSERT_FALSE(tls.certificate.isNull());
            m_server->startHttpsListener(QStringLiteral("127.0.0.1"), 0, tls.certificate, tls.key);
        } else {
            m_server->startHttpListener(QStringLiteral("127.0.0.1"), 0);
        }
        // Port 0 lets the system pick a free port, which keeps parallel runs apart; the real
        // number has to be read back here. A port still 0 means that no listener came up.
        m_port = m_server->listeningPort();
        ASSERT_NE(m_port, 0);
    }

    QString url(QString const& path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_transport == Transport::Tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_port)
            .arg(path);
    }

    void onRequest(HttpRequestContext* context)
    {
        // Counted before any handler runs, so m_requestCount covers requests that are held or
        // never answered. Tests rely on it to show that a refused request did not reach the
        // application.
        ++m_requestCount;
        m_lastContext = context;
        // A handler replaces the built-in routes entirely; one that only wants to observe calls
        // route() itself afterwards.
        if (m_handler) {
            m_handler(context);
            return;
        }
        route(context);
    }

    void route(HttpRequestContext* context)
    {
        HttpRequest* request = context->request();
        HttpResponse* response = context->response();
        QString const path = request->path();
        if (path == QLatin1String("/hello")) {
            response->send(QByteArrayLiteral("hello"));
        } else if (path == QLatin1String("/echo")) {
            response->send(request->body() ? request->body()->data() : QByteArray());
        } else if (path == QLatin1String("/file")) {
            auto* buffer = new QBuffer;
            buffer->setData(m_fileBytes);
            buffer->open(QIODevice::ReadOnly);
            response->setContentType(QStringLiteral("application/octet-stream"));
            response->setMessageBody(buffer);
            response->send();
        } else if (path == QLatin1String("/session")) {
            // Has to be false even when the request carries a valid cookie: the session is
            // attached only when it is asked for. Any broken expectation turns the answer into an
            // empty body, which the caller's check of the id then catches.
            const bool attachedBefore = context->hasSession();
            HttpSession* session = context->session();
            // A second ask within one request finds the attached session and adds no cookie.
            if (attachedBefore || !context->hasSession() || context->session() != session
                || context->server()->getOrCreateHttpSession(context) != session)
                session = nullptr;
            response->send(session ? session->sessionId() : QByteArray());
        } else if (path == QLatin1String("/ip")) {
            response->send(request->clientIP().toUtf8());
        } else if (path == QLatin1String("/later")) {
            // Leaves the request unanswered; the test answers it later through m_held or watches
            // it disappear.
            m_held.append(context);
        } else if (path == QLatin1String("/inject")) {
            response->headers().append(
                QStringLiteral("X-Name"), QStringLiteral("a\r\nSet-Cookie: evil=1"));
            response->send(QByteArrayLiteral("x"));
            // The refusal closed the connection inside send(); what the application holds must
            // still be alive until it returns to the event loop.
            m_statusAfterSend = response->statusCode().value();
        } else {
            response->send(HttpResponseStatusCode::NotFound);
        }
    }

    Transport m_transport = Transport::Plain;
    std::unique_ptr<HttpServer> m_server;
    quint16 m_port = 0;
    int m_requestCount = 0;
    int m_statusAfterSend = 0;
    // QPointer turns null when a context is destroyed with its connection, so a test can check for
    // that instead of following a dangling pointer.
    QPointer<HttpRequestContext> m_lastContext;
    QList<QPointer<HttpRequestContext>> m_held;
    QByteArray m_fileBytes = http_server_core_test::patternBytes(1000);
    std::function<void(HttpRequestContext*)> m_handler;
};

// extra must consist of whole header lines, each ending in CRLF, because the blank line that ends
// the header block follows it directly.
QByteArray get(QByteArray const& path, QByteArray const& extra = QByteArray())
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

QByteArray const kKeepAlive = "Connection: keep-alive\r\n";

// Each behaviour of a connection runs over plain TCP and over TLS.
class HttpServerTransportTest : public HttpServerFixture,
                                public ::testing::WithParamInterface<Transport>
{
protected:
    void SetUp() override { startServer(GetParam()); }
};

// The second request leaves only after the first response is complete, so this shows plain reuse
// of the connection, without pipelining.
TEST_P(HttpServerTransportTest, KeepsTheConnectionOpenOnlyWhenTheRequestAsks)
{
    RawClient client(GetParam(), m_port);
    ASSERT_TRUE(client.isConnected());
    client.send(get("/hello", kKeepAlive));
    ASSERT_TRUE(client.waitForResponses(1));
    client.send(get("/hello", kKeepAlive));
    ASSERT_TRUE(client.waitForResponses(2));
    auto responses = client.splitResponses();
    for (auto const& response : responses) {
        EXPECT_TRUE(response.first.startsWith("HTTP/1.1 200 OK\r\n")) << response.first.constData();
        EXPECT_TRUE(response.first.contains("Connection: keep-alive\r\n"));
        EXPECT_EQ(response.second, "hello");
    }
    EXPECT_EQ(client.socket()->state(), QAbstractSocket::ConnectedState);

    // Without "Keep-Alive" the server closes, and says so in the response.
    client.send(get("/hello"));
    ASSERT_TRUE(client.waitForResponses(3));
    EXPECT_TRUE(client.splitResponses().at(2).first.contains("Connection: close\r\n"));
    EXPECT_FALSE(client.splitResponses().at(2).first.contains("keep-alive"));
    EXPECT_TRUE(client.waitForDisconnect());
}

// Holds back the answer to the first of three pipelined requests. All three reach the application,
// yet the two finished answers have to wait inside the server until the first one is sent.
TEST_P(HttpServerTransportTest, AnswersPipelinedRequestsInRequestOrder)
{
    RawClient client(GetParam(), m_port);
    ASSERT_TRUE(client.isConnected());
    m_fileBytes = http_server_core_test::patternBytes(300000);
    // The first request is answered last by the application; a large one is written while the
    // next response is already waiting.
    client.send(get("/later", kKeepAlive) + get("/file", kKeepAlive) + get("/hello", kKeepAlive));
    // A count of 3 while the first request is still unanswered shows that the server reads ahead
    // instead of stopping at each request.
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_requestCount == 3; }));
    ASSERT_EQ(m_held.size(), 1);
    ASSERT_TRUE(m_held.first());
    // The later responses are ready, but nothing may go out before the first one.
    EXPECT_EQ(m_held.first()->request()->tcpSocket()->bytesToWrite(), 0);
    m_held.first()->response()->send(QByteArrayLiteral("first"));
    ASSERT_TRUE(client.waitForResponses(3));
    auto const responses = client.splitResponses();
    EXPECT_EQ(responses.at(0).second, "first");
    EXPECT_EQ(responses.at(1).second, m_fileBytes);
    EXPECT_EQ(responses.at(2).second, "hello");
    EXPECT_EQ(client.socket()->state(), QAbstractSocket::ConnectedState);
}

TEST_P(HttpServerTransportTest, HeadResponseCarriesNoBody)
{
    RawClient client(GetParam(), m_port);
    ASSERT_TRUE(client.isConnected());
    // Without this the client would wait for 1000 body bytes that never come and would swallow the
    // next response as part of them.
    client.setHeadOnlyResponses(1);
    client.send("HEAD /file HTTP/1.1\r\nHost: x\r\n" + kKeepAlive + "\r\n");
    client.send(get("/hello", kKeepAlive));
    ASSERT_TRUE(client.waitForResponses(2));
    auto const responses = client.splitResponses();
    EXPECT_TRUE(responses.at(0).first.contains("Content-Length: 1000\r\n"));
    // Body bytes of the HEAD response would have been read as the start of the next response.
    EXPECT_TRUE(responses.at(1).first.startsWith("HTTP/1.1 200 OK"))
        << client.received().left(200).constData();
    EXPECT_EQ(responses.at(1).second, "hello");
}

// The server was started with expectContinue, so the application must not see the request until
// the body is whole. The odd capital in "100-Continue" also checks that the value is compared
// without regard to case.
TEST_P(HttpServerTransportTest, AnswersExpectContinueBeforeTheBodyAndHandsOverTheWholeBody)
{
    RawClient client(GetParam(), m_port);
    ASSERT_TRUE(client.isConnected());
    client.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nExpect: 100-Continue\r\n"
        + kKeepAlive + "\r\n");
    ASSERT_TRUE(client.waitForText("HTTP/1.1 100 Continue\r\n\r\n"));
    EXPECT_EQ(m_requestCount, 0);
    // Two writes let the body arrive in pieces; the handler must still get "abcde" in one.
    client.send("ab");
    client.send("cde");
    ASSERT_TRUE(client.waitForResponses(2));
    // Index 0 is the interim 100 answer, which splitResponses counts as a response without a body.
    EXPECT_EQ(client.splitResponses().at(1).second, "abcde");
}

// Compares the complete output, so an extra header, an interim 100 or a second response would
// fail. The request asks for keep-alive, and the refusal closes the connection all the same.
TEST_P(HttpServerTransportTest, RefusesOtherExpectationsWith417AndCloses)
{
    RawClient client(GetParam(), m_port);
    ASSERT_TRUE(client.isConnected());
    client.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nExpect: something\r\n"
        + kKeepAlive + "\r\n");
    ASSERT_TRUE(client.waitForDisconnect());
    EXPECT_EQ(client.received(),
        "HTTP/1.1 417 Expectation Failed\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(m_requestCount, 0);
}

// Sends three requests on one connection: without a cookie, with the id just issued, and with an
// id the server never issued. The first and third must create a session, while the second must
// find the existing one and set no cookie.
TEST_P(HttpServerTransportTest, SessionCookieIsSecureExactlyOnEncryptedConnections)
{
    RawClient client(GetParam(), m_port);
    ASSERT_TRUE(client.isConnected());
    client.send(get("/session", kKeepAlive));
    ASSERT_TRUE(client.waitForResponses(1));
    auto const first = client.splitResponses().at(0);
    QByteArray const id = first.second;
    // An empty body from the route, its sign of a broken session rule, fails here as well.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$"))
                    .match(QString::fromLatin1(id))
                    .hasMatch());
    QByteArray const expected = "Set-Cookie: SessionId=" + id
        + (GetParam() == Transport::Tls ? ";Path=/;Secure;HttpOnly;SameSite=Strict;\r\n"
                                        : ";Path=/;HttpOnly;SameSite=Strict;\r\n");
    EXPECT_TRUE(first.first.contains(expected)) << first.first.constData();
    EXPECT_EQ(first.first.count("Set-Cookie"), 1);

    client.send(get("/session", kKeepAlive + "Cookie: SessionId=" + id + "\r\n"));
    ASSERT_TRUE(client.waitForResponses(2));
    auto const second = client.splitResponses().at(1);
    EXPECT_EQ(second.second, id);
    EXPECT_FALSE(second.first.contains("Set-Cookie"));

    // An unknown id must not be adopted: the client gets a newly generated one, so it cannot
    // choose its own session id.
    client.send(get("/session", kKeepAlive + "Cookie: SessionId=0000\r\n"));
    ASSERT_TRUE(client.waitForResponses(3));
    auto const third = client.splitResponses().at(2);
    EXPECT_NE(third.second, id);
    EXPECT_TRUE(third.first.contains("Set-Cookie: SessionId=" + third.second));
}

// Sends 8 MiB to a client that takes in at most 4096 bytes at a time and records how much the
// server has queued whenever some bytes are written. A server that handed over the body at once
// would show a queue of megabytes, far above the 64 KiB limit.
TEST_P(HttpServerTransportTest, PacesLargeBodiesForASlowReader)
{
    m_fileBytes = http_server_core_test::patternBytes(8 * 1024 * 1024);
    qint64 maxQueued = 0;
    m_handler = [&](HttpRequestContext* context) {
        QTcpSocket* socket = context->request()->tcpSocket();
        auto* ssl = qobject_cast<QSslSocket*>(socket);
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, ssl, &maxQueued]() {
            // On an encrypted socket bytesToWrite() leaves out data already encrypted but not yet
            // sent, so both amounts are added. A plain socket has only the first.
            qint64 const queued = socket->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0);
            maxQueued = qMax(maxQueued, queued);
        });
        route(context);
    };
    RawClient client(GetParam(), m_port);
    ASSERT_TRUE(client.isConnected());
    // Qt stops reading from the system once this much is buffered, so the system's own buffers
    // fill up and slow the sender down.
    client.socket()->setReadBufferSize(4096);
    client.send(get("/file", kKeepAlive));
    ASSERT_TRUE(client.waitForResponses(1, 120000));
    EXPECT_EQ(client.splitResponses().at(0).second, m_fileBytes);
    // One step's worth over the pacing mark at most, never the body.
    EXPECT_LT(maxQueued, 64 * 1024);
}

// The inner block destroys the client while its request is still unanswered. The test then waits
// for the held context to vanish, which is why held is a QPointer declared outside the block.
TEST_P(HttpServerTransportTest, ClientGoneWhileTheApplicationWorksWritesNothingLater)
{
    QPointer<HttpRequestContext> held;
    {
        RawClient client(GetParam(), m_port);
        ASSERT_TRUE(client.isConnected());
        client.send(get("/later", kKeepAlive));
        ASSERT_TRUE(test_support::waitUntil([this]() { return m_held.size() == 1; }));
        held = m_held.first();
    }
    // The context goes with its connection; a late answer through a kept pointer is not possible.
    EXPECT_TRUE(test_support::waitUntil([&held]() { return held.isNull(); }));
}

TEST_P(HttpServerTransportTest, RefusesResponseHeadersThatWouldSplitTheHeaderBlock)
{
    // Has to exist before the request is sent, since it counts messages logged during its
    // lifetime.
    test_support::LogCapture log;
    RawClient client(GetParam(), m_port);
    ASSERT_TRUE(client.isConnected());
    client.send(get("/inject", kKeepAlive));
    ASSERT_TRUE(client.waitForDisconnect());
    EXPECT_FALSE(client.received().contains("evil"));
    // The member starts at 0, so 200 proves that the route went on after the refused send() and
    // could still read its response object.
    EXPECT_EQ(m_statusAfterSend, 200);
    EXPECT_EQ(log.criticalCount(QStringLiteral("HttpResponseStreamWriter error occured.")), 1);
}

// The line has no path and no version, so it cannot be parsed as a request. One logged error and a
// closed connection are expected, and a second client must then be served as usual.
TEST_P(HttpServerTransportTest, MalformedRequestClosesTheConnectionAndTheServerLivesOn)
{
    test_support::LogCapture log;
    {
        RawClient client(GetParam(), m_port);
        ASSERT_TRUE(client.isConnected());
        client.send("NONSENSE\r\n\r\n");
        ASSERT_TRUE(client.waitForDisconnect());
    }
    EXPECT_EQ(log.criticalCount(QStringLiteral("HttpRequestStreamReader error occurred.")), 1);
    RawClient next(GetParam(), m_port);
    ASSERT_TRUE(next.isConnected());
    next.send(get("/hello", kKeepAlive));
    EXPECT_TRUE(next.waitForResponses(1));
}

// One range request and its expected answer. first and length select the slice of the fixture's
// 1000 bytes that must come back as the body; an empty contentRange means that the header must be
// absent.
struct RangeCase
{
    const char* name;
    QStringList curlArguments;
    int status;
    QByteArray contentRange;
    qint64 first;
    qint64 length;
};

class HttpServerRangeTest : public HttpServerFixture,
                            public ::testing::WithParamInterface<std::tuple<Transport, RangeCase>>
{
protected:
    void SetUp() override { startServer(std::get<0>(GetParam())); }
};

TEST_P(HttpServerRangeTest, ServesOpenEndedRangesThroughCurl)
{
    RangeCase const& rangeCase = std::get<1>(GetParam());
    // With -i curl writes the response headers ahead of the body, so both can be checked from one
    // output.
    auto result = runCurl(QStringList { QStringLiteral("-i") } + rangeCase.curlArguments
        + QStringList { url(QStringLiteral("/file")) });
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    qsizetype const split = result.out.indexOf("\r\n\r\n");
    ASSERT_GT(split, 0);
    // Keeps the CRLF of the last header line, so a search for a header with its line end also
    // works for the last one. The body starts after all four bytes of the separator.
    QByteArray const head = result.out.left(split + 2);
    QByteArray const body = result.out.mid(split + 4);
    EXPECT_TRUE(head.startsWith("HTTP/1.1 " + QByteArray::number(rangeCase.status) + " "))
        << head.constData();
    if (!rangeCase.contentRange.isEmpty())
        EXPECT_TRUE(head.contains("Content-Range: " + rangeCase.contentRange + "\r\n"));
    else
        EXPECT_FALSE(head.contains("Content-Range"));
    EXPECT_TRUE(head.contains("Content-Length: " + QByteArray::number(rangeCase.length) + "\r\n"));
    // The header is expected on full 200 answers and must be missing from 206 and 416.
    EXPECT_EQ(head.contains("Accept-Ranges: bytes"), rangeCase.status == 200);
    EXPECT_EQ(body, m_fileBytes.mid(rangeCase.first, rangeCase.length));
}

// Two transports times five cases give ten tests. For the 1000-byte file, "100-" yields bytes 100
// to 999, which is 900 bytes. "100-199" gives the same 900, because the end of the range is not
// applied. "-500" is answered with the whole file, and "1000-" starts just past the last byte,
// hence 416 with an empty body.
INSTANTIATE_TEST_SUITE_P(Ranges, HttpServerRangeTest,
    ::testing::Combine(::testing::Values(Transport::Plain, Transport::Tls),
        ::testing::Values(RangeCase { "Whole", {}, 200, {}, 0, 1000 },
            RangeCase { "OpenEnded", { QStringLiteral("-r"), QStringLiteral("100-") }, 206,
                "bytes 100-999/1000", 100, 900 },
            RangeCase { "WithEndServedToTheEnd",
                { QStringLiteral("-r"), QStringLiteral("100-199") }, 206, "bytes 100-999/1000", 100,
                900 },
            RangeCase { "SuffixIsNoRange", { QStringLiteral("-r"), QStringLiteral("-500") }, 200,
                {}, 0, 1000 },
            RangeCase { "Unsatisfiable", { QStringLiteral("-r"), QStringLiteral("1000-") }, 416, {},
                0, 0 })),
    [](::testing::TestParamInfo<std::tuple<Transport, RangeCase>> const& info) {
        // Yields names such as "TlsOpenEnded". GoogleTest accepts only letters, digits and
        // underscores here, which the case names have to respect.
        return http_server_core_test::transportName(std::get<0>(info.param))
            + std::get<1>(info.param).name;
    });

// Also covers tests of this suite that are defined further down, because GoogleTest combines tests
// and values only when it registers them at start-up.
INSTANTIATE_TEST_SUITE_P(Transports, HttpServerTransportTest,
    ::testing::Values(Transport::Plain, Transport::Tls),
    [](::testing::TestParamInfo<Transport> const& info) {
        return http_server_core_test::transportName(info.param);
    });

// These tests start the server themselves, since some need another expectContinue value, a
// listener of their own or no listener at all.
class HttpServerTest : public HttpServerFixture
{
};

TEST_F(HttpServerTest, CurlKeepsOneConnectionAndSendsBodiesThroughExpectContinue)
{
    startServer(Transport::Plain);
    test_support::TempDir dir;
    QByteArray const upload = http_server_core_test::patternBytes(3 * 1024 * 1024);
    QFile file(dir.filePath(QStringLiteral("upload.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(upload);
    // Flushes the data to disk before curl, a separate process, opens the file.
    file.close();
    // curl sends "Expect: 100-continue" for a body this large and waits for the interim answer.
    auto result = runCurl({ QStringLiteral("-H"), QStringLiteral("Connection: keep-alive"),
        QStringLiteral("-H"), QStringLiteral("Content-Type: application/octet-stream"),
        QStringLiteral("--data-binary"), QStringLiteral("@") + file.fileName(),
        QStringLiteral("-w"), QStringLiteral("|%{num_connects}"), url(QStringLiteral("/echo")),
        QStringLiteral("--next"), QStringLiteral("-H"), QStringLiteral("Connection: keep-alive"),
        QStringLiteral("-w"), QStringLiteral("|%{num_connects}"), url(QStringLiteral("/hello")) });
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    // num_connects is the number of new connections a transfer needed: 1 for the upload and 0 for
    // the second request, which reused it. The echoed upload comes first, then "|1", "hello" and
    // "|0". The keep-alive header is given twice because --next starts a fresh set of options.
    EXPECT_EQ(result.out, upload + "|1hello|0");
}

TEST_F(HttpServerTest, WithoutTheExpectFlagTheApplicationSeesRequestsBeforeTheirBodies)
{
    startServer(Transport::Plain, false);
    // Holds each request without answering, so the test can look at it between the headers and the
    // body.
    m_handler = [this](HttpRequestContext* context) { m_held.append(context); };
    RawClient client(Transport::Plain, m_port);
    ASSERT_TRUE(client.isConnected());
    client.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\nExpect: 100-continue\r\n"
        + kKeepAlive + "\r\n");
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_held.size() == 1; }));
    HttpRequestBody* body = m_held.first()->request()->body();
    // The body object exists as soon as the headers are in; only isReadyRead() tells whether its
    // data is complete. The same pointer is used again after the bytes arrive, while the context
    // is held.
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isReadyRead());
    // In this mode the server sends no interim answer by itself, even though the client asked for
    // one.
    EXPECT_FALSE(client.received().contains("100 Continue"));
    client.send("wxyz");
    ASSERT_TRUE(test_support::waitUntil([body]() { return body->isReadyRead(); }));
    m_held.first()->response()->send(body->data());
    ASSERT_TRUE(client.waitForResponses(1));
    EXPECT_EQ(client.splitResponses().at(0).second, "wxyz");
}

// Headers and body leave in one write, so the body is already there when the server looks at the
// expectation. An interim answer would then be pointless, and the first bytes received must be the
// final response.
TEST_F(HttpServerTest, BodyArrivingWithItsHeadersGetsNoInterimResponse)
{
    startServer(Transport::Plain);
    RawClient client(Transport::Plain, m_port);
    ASSERT_TRUE(client.isConnected());
    client.send("POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nExpect: 100-continue\r\n"
        + kKeepAlive + "\r\nabc");
    ASSERT_TRUE(client.waitForResponses(1));
    EXPECT_TRUE(client.received().startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(client.splitResponses().at(0).second, "abc");
}

// The class of a socket does not tell whether it is encrypted. A QSslSocket in plain mode must get
// a session cookie without Secure, and a 2 MiB body must still pass through the pacing to its end.
TEST_F(HttpServerTest, PlainHttpOnATlsCapableSocketIsPacedAndGetsNoSecureCookie)
{
    m_server = std::make_unique<HttpServer>(true, nullptr);
    QObject::connect(m_server.get(), &HttpServer::httpRequest,
        [this](HttpRequestContext* context) { onRequest(context); });
    // The server opens no listener of its own here; the client connects to this one, so its port
    // is used below instead of m_port.
    UnencryptedSslSocketServer listener(m_server.get());
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    m_fileBytes = http_server_core_test::patternBytes(2 * 1024 * 1024);
    RawClient client(Transport::Plain, listener.serverPort());
    ASSERT_TRUE(client.isConnected());
    client.send(get("/file", kKeepAlive) + get("/session", kKeepAlive));
    ASSERT_TRUE(client.waitForResponses(2, 30000));
    auto const responses = client.splitResponses();
    EXPECT_EQ(responses.at(0).second, m_fileBytes);
    EXPECT_TRUE(responses.at(1).first.contains(";Path=/;HttpOnly;SameSite=Strict;\r\n"))
        << responses.at(1).first.constData();
    EXPECT_FALSE(responses.at(1).first.contains("Secure"));
}

TEST_F(HttpServerTest, ForwardingHeadersCountOnlyFromTrustedProxies)
{
    startServer(Transport::Plain);
    QByteArray const forwarded = kKeepAlive + "X-Forwarded-For: 192.0.2.7\r\n";
    RawClient client(Transport::Plain, m_port);
    ASSERT_TRUE(client.isConnected());
    client.send(get("/ip", forwarded));
    ASSERT_TRUE(client.waitForResponses(1));
    EXPECT_EQ(client.splitResponses().at(0).second, "127.0.0.1");

    // The setting is static and shared by all servers in the process. It takes effect on the
    // connection that is already open, and it is emptied again so that later tests start without
    // trusted proxies.
    HttpRequest::setTrustedProxies({ QHostAddress(QStringLiteral("127.0.0.1")) });
    client.send(get("/ip", forwarded));
    ASSERT_TRUE(client.waitForResponses(2));
    HttpRequest::setTrustedProxies({});
    EXPECT_EQ(client.splitResponses().at(1).second, "192.0.2.7");
}

// The sockets come from a listener the test owns, so the connection can remain after the server is
// gone. A request sent then must be dropped without reaching the destroyed server.
TEST_F(HttpServerTest, ConnectionOutlivingItsServerDropsLaterRequests)
{
    m_server = std::make_unique<HttpServer>(true, nullptr);
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&listener, &QTcpServer::newConnection, [this, &listener]() {
        m_server->handleIncomingConnection(listener.nextPendingConnection());
    });
    RawClient client(Transport::Plain, listener.serverPort());
    ASSERT_TRUE(client.isConnected());
    ASSERT_TRUE(
        test_support::waitUntil([&listener]() { return !listener.hasPendingConnections(); }));
    test_support::waitUntil([&client]() { return client.socket()->bytesToWrite() == 0; }, 1000);
    m_server.reset();
    client.send(get("/hello", kKeepAlive));
    // Nothing is answered and nothing breaks; the connection stays until the client leaves.
    EXPECT_FALSE(client.waitForResponses(1, 300));
}

TEST_F(HttpServerTest, SecondOwnListenerIsRefused)
{
    startServer(Transport::Plain);
    // Created after the first listener has started, so only the second attempt can add to the
    // count.
    test_support::LogCapture log;
    quint16 const port = m_server->listeningPort();
    m_server->startHttpListener(QStringLiteral("127.0.0.1"), 0);
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("TcpListener is already exist.")), 1);
    // The second call also asked for port 0, so a replaced listener would most likely show up as a
    // different port. The refused call must leave the first listener in place.
    EXPECT_EQ(m_server->listeningPort(), port);
}

// Drives the pool with made-up times instead of real waiting. Both sessions start with the same
// old access time; looking one of them up renews it, and only the other may expire at the first
// limit.
TEST_F(HttpServerTest, SessionsExpireThirtyMinutesAfterTheirLastLookUp)
{
    HttpServer server(nullptr);
    auto* pool = server.sessionPool();
    auto* kept = new HttpSession(nullptr);
    auto* expired = new HttpSession(nullptr);
    pool->registerSession(kept);
    pool->registerSession(expired);
    // The pool deletes expired sessions, so the guards are what the test can still ask afterwards.
    // The id is copied for the same reason.
    QPointer<HttpSession> keptGuard(kept);
    QPointer<HttpSession> expiredGuard(expired);
    QByteArray const expiredId = expired->sessionId();
    // Far in the past, so the time of the look-up below is certain to be later.
    qint64 const t0 = 1'000'000'000'000;
    HttpSessionTestAccess::setLastAccessTime(kept, t0);
    HttpSessionTestAccess::setLastAccessTime(expired, t0);

    // A look-up renews the session from the time of the look-up.
    ASSERT_EQ(pool->findSessionBySessionId(kept->sessionId()), kept);
    qint64 const renewed = kept->lastAccessTime();
    EXPECT_GT(renewed, t0);

    // 1'800'000 ms is exactly thirty minutes. A session of that age is still kept, and one
    // millisecond more removes it, so the limit itself belongs to the session's lifetime.
    pool->service(t0 + 1'800'000);
    EXPECT_TRUE(expiredGuard);
    pool->service(t0 + 1'800'001);
    EXPECT_FALSE(expiredGuard);
    EXPECT_TRUE(keptGuard);
    EXPECT_EQ(pool->findSessionBySessionId(expiredId), nullptr);
    EXPECT_EQ(pool->sessionCount(), 1);
    // The pool has not looked up the kept session since renewed was read, so its thirty minutes
    // still count from that value.
    pool->service(renewed + 1'800'001);
    EXPECT_FALSE(keptGuard);
    EXPECT_EQ(pool->sessionCount(), 0);
}

// The pool stores a session it did not create, and the session may be deleted by others. The pool
// has to forget it at that moment, or a later look-up would return a dangling pointer.
TEST_F(HttpServerTest, SessionDestroyedElsewhereLeavesThePool)
{
    HttpServer server(nullptr);
    auto* session = new HttpSession(nullptr);
    QByteArray const id = session->sessionId();
    server.sessionPool()->registerSession(session);
    delete session;
    EXPECT_EQ(server.sessionPool()->findSessionBySessionId(id), nullptr);
    EXPECT_EQ(server.sessionPool()->sessionCount(), 0);
}

/// The resident memory of this process, from the kernel's own account.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray const& line : status.readAll().split('\n')) {
        // The kernel gives the value in kB, so a line "VmRSS: 12345 kB" becomes 12345 * 1024 =
        // 12641280 bytes. The result is -1 if the file cannot be opened or has no such line.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

qsizetype openDescriptorCount()
{
    // Each entry stands for one open descriptor. QDir::System is needed to list those that lead to
    // sockets and pipes, which are not regular files.
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

/// Counts whole responses as they arrive, without keeping what was already counted.
class ResponseCounter
{
public:
    /// Takes received bytes; gives false once a response's body is not the one expected next.
    bool take(QByteArray const& bytes, std::function<QByteArray(int)> const& expectedBody)
    {
        // Pieces may end anywhere, even inside a header line. What does not yet form a whole
        // response stays in the buffer for the next call.
        m_buffer += bytes;
        qsizetype pos = 0;
        while (true) {
            qsizetype const end = m_buffer.indexOf("\r\n\r\n", pos);
            if (end < 0)
                break;
            qsizetype const lengthAt = m_buffer.indexOf("Content-Length: ", pos);
            // A Content-Length found beyond this header block belongs to a later response, so the
            // current one has none and the stream counts as wrong.
            if (lengthAt < 0 || lengthAt > end)
                return false;
            qsizetype const lengthEnd = m_buffer.indexOf("\r\n", lengthAt);
            // 16 is the length of "Content-Length: " with its space. For "Content-Length: 4097"
            // the line ends 20 bytes after lengthAt, which leaves the 4 digits.
            qint64 const length
                = m_buffer.mid(lengthAt + 16, lengthEnd - lengthAt - 16).toLongLong();
            if (m_buffer.size() < end + 4 + length)
                break;
            // m_count is the index of the response being checked, so a response that is missing,
            // repeated or swapped fails here. On false the buffer is not trimmed, and the counter
            // should not be fed again.
            if (m_buffer.mid(end + 4, length) != expectedBody(m_count))
                return false;
            ++m_count;
            pos = end + 4 + length;
        }
        m_buffer.remove(0, pos);
        return true;
    }
    int count() const { return m_count; }

private:
    QByteArray m_buffer;
    int m_count = 0;
};

// Sends 10000 pipelined requests and reads nothing. The server has to stop taking requests once
// its limit of unsent responses is reached, and it must resume when the client starts to read,
// losing and reordering none.
TEST_P(HttpServerTransportTest, ClientThatNeverReadsHoldsOnlyTheBoundOfResponses)
{
    constexpr int kRequests = 10000;
    // Answers large enough that the kernel's buffers cannot take all of them.
    QByteArray const padding(4096, 'p');
    auto const bodyOf = [&padding](int index) { return QByteArray::number(index) + padding; };
    // Shared with the handler, which a late request could reach after the test's frame is gone.
    auto maxPending = std::make_shared<qsizetype>(0);
    ResponseCounter counter;
    bool inOrder = true;
    m_handler = [maxPending, bodyOf](HttpRequestContext* context) {
        // The server's connection object is the parent of the socket. If that ever changed, the
        // cast would give null and maxPending would stay 0, which the check for a value above 0
        // below reports.
        auto* connection = qobject_cast<http_server_core_impl::ServerSocketHandler*>(
            context->request()->tcpSocket()->parent());
        if (connection != nullptr)
            *maxPending = qMax(*maxPending, connection->pendingResponseCount());
        // "/seq/" is 5 characters long, so "/seq/42" gives 42. The number at the start of the body
        // lets the counter check the order.
        context->response()->send(bodyOf(context->request()->path().mid(5).toInt()));
    };
    RawClient client(GetParam(), m_port);
    ASSERT_TRUE(client.isConnected());
    QTcpSocket* socket = client.socket();
    // Both steps are needed: the client's own slot would empty the socket on every signal, and
    // without a read limit Qt itself would go on taking data from the system.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    socket->setReadBufferSize(4096);
    qint64 const residentBefore = residentBytes();
    QByteArray requests;
    for (int i = 0; i < kRequests; ++i)
        requests += get("/seq/" + QByteArray::number(i), kKeepAlive);
    client.send(requests);

    // Wait until the server stops taking requests: half a second without a new one.
    bool stalled = false;
    for (int round = 0; round < 120 && !stalled; ++round) {
        int const before = m_requestCount;
        // A condition that is never true turns waitUntil into a half-second pause during which the
        // server keeps running. 120 rounds allow up to a minute.
        test_support::waitUntil([]() { return false; }, 500);
        stalled = m_requestCount > 0 && m_requestCount == before;
    }
    ASSERT_TRUE(stalled);
    EXPECT_LT(m_requestCount, kRequests);
    EXPECT_GT(*maxPending, 0);
    EXPECT_LE(*maxPending, http_server_core_impl::ServerSocketHandler::MaxPendingResponses);
    // Without the bound every request would hold a context and a 4 KiB answer: about 80 MB.
    EXPECT_LT(residentBytes() - residentBefore, 32 * 1024 * 1024);

    auto const drain = [&counter, &inOrder, &bodyOf, socket]() {
        // Once inOrder is false it stays false and take() is no longer called, so the count in the
        // failure message shows where the order broke.
        inOrder = inOrder && counter.take(socket->readAll(), bodyOf);
    };
    QObject::connect(socket, &QTcpSocket::readyRead, socket, drain);
    // 0 means no limit, so the client now takes data as fast as it comes.
    socket->setReadBufferSize(0);
    // The data buffered during the stall has already been signalled, so the first read is made by
    // hand instead of waiting for another readyRead.
    drain();
    ASSERT_TRUE(test_support::waitUntil(
        [&]() { return counter.count() == kRequests || !inOrder; }, 120000));
    EXPECT_TRUE(inOrder) << "after " << counter.count() << " responses";
    EXPECT_EQ(m_requestCount, kRequests);
    EXPECT_LE(*maxPending, http_server_core_impl::ServerSocketHandler::MaxPendingResponses);
    EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
}

// The header names the boundary as it stands, while each delimiter in a body puts "--" before it.
// File-level constants are initialised from top to bottom, so it has to stay above kForm, which is
// built from it.
QByteArray const kBoundary = "xYz0";

/// A multipart form body whose parts hold the given data, each under a name of its own.
QByteArray formBody(QList<QByteArray> const& partData)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < partData.size(); ++i) {
        // The CRLF after the data belongs to the next delimiter and not to the part, so a part
        // given as "abc" must be read back as exactly three bytes.
        bytes += "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"f"
            + QByteArray::number(i) + "\"\r\n\r\n" + partData.at(i) + "\r\n";
    }
    return bytes + "--" + kBoundary + "--\r\n";
}

// framing holds whole header lines that state the body's length, or nothing. It is kept apart so
// that a test can declare a length that does not match the body.
QByteArray formHead(QByteArray const& path, QByteArray const& framing)
{
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\n" + kKeepAlive
        + "Content-Type: multipart/form-data; boundary=" + kBoundary + "\r\n" + framing + "\r\n";
}

QByteArray lengthHeader(qint64 length)
{
    return "Content-Length: " + QByteArray::number(length) + "\r\n";
}

// A complete request placed right behind a body. If the server misjudged where that body ends,
// these bytes would be served as a request of their own and raise m_requestCount.
QByteArray const kSmuggled = get("/smuggled", kKeepAlive);

struct FramingCase
{
    const char* name;
    QByteArray bytes;
    int status;
};

QByteArray const kForm = formBody({ "abc", "defgh" });

class HttpServerFramingTest : public HttpServerFixture,
                              public ::testing::WithParamInterface<FramingCase>
{
};

// The exact comparison shows that one refusal went out and nothing else, and the count of 0 shows
// that neither the body's request nor the one behind it reached the application.
TEST_P(HttpServerFramingTest, RefusesBodiesWhoseFramingIsNotAgreedAndReadsNothingAfter)
{
    startServer(Transport::Plain);
    RawClient client(Transport::Plain, m_port);
    ASSERT_TRUE(client.isConnected());
    client.send(GetParam().bytes + kSmuggled);
    ASSERT_TRUE(client.waitForDisconnect());
    QByteArray const expected = GetParam().status == 400
        ? "HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n"
        : "HTTP/1.1 413 Request Entity Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    EXPECT_EQ(client.received(), expected);
    EXPECT_EQ(m_requestCount, 0);
}

// kForm is 128 bytes long. Taking 8 off leaves only the first "--" of its 10-byte closing line.
// The part delimiter case declares 56 + 4 + 6 = 66 bytes, which ends right after the delimiter
// line of the second part. Two equal lengths are refused like any other pair. 209715201 is 200 MiB
// plus one byte, and it is refused from the header alone, as just 3 body bytes belong to it.
INSTANTIATE_TEST_SUITE_P(Cases, HttpServerFramingTest,
    ::testing::Values(FramingCase { "TrailingBytesAfterTheCloseDelimiter",
                          formHead("/echo", lengthHeader(kForm.size() + 4)) + kForm + "junk", 400 },
        FramingCase { "LengthBeyondTheCloseDelimiter",
            formHead("/echo", lengthHeader(kForm.size() + kSmuggled.size())) + kForm, 400 },
        FramingCase { "LengthShortOfTheCloseDelimiter",
            formHead("/echo", lengthHeader(kForm.size() - 8)) + kForm, 400 },
        FramingCase { "LengthEndingAtAPartDelimiter",
            formHead("/echo",
                lengthHeader(kForm.indexOf("\r\n--" + kBoundary + "\r\n") + kBoundary.size() + 6))
                + kForm,
            400 },
        FramingCase { "NoLength", formHead("/echo", "") + kForm, 400 },
        FramingCase { "TwoLengths",
            formHead("/echo", lengthHeader(kForm.size()) + lengthHeader(kForm.size())) + kForm,
            400 },
        FramingCase { "LengthAndTransferEncoding",
            formHead("/echo", lengthHeader(kForm.size()) + "Transfer-Encoding: chunked\r\n")
                + kForm,
            400 },
        FramingCase { "PlainBodyWithTwoLengths",
            "POST /echo HTTP/1.1\r\nHost: x\r\n" + kKeepAlive + lengthHeader(3) + lengthHeader(3)
                + "\r\nabc",
            400 },
        FramingCase { "PlainBodyWithLengthAndTransferEncoding",
            "POST /echo HTTP/1.1\r\nHost: x\r\n" + kKeepAlive + lengthHeader(3)
                + "Transfer-Encoding: chunked\r\n\r\nabc",
            400 },
        FramingCase { "PlainBodyPastTheBound",
            "POST /echo HTTP/1.1\r\nHost: x\r\n" + kKeepAlive + lengthHeader(209715201) + "\r\nabc",
            413 }),
    [](::testing::TestParamInfo<FramingCase> const& info) { return info.param.name; });

// The counterpart of the refused cases: here the length matches the closing delimiter exactly, so
// the request behind the body is a legitimate one and has to be served.
TEST_F(HttpServerTest, MultipartBodyEndingAtItsLengthIsServedAndTheNextRequestToo)
{
    startServer(Transport::Plain);
    m_handler = [](HttpRequestContext* context) {
        HttpRequestBody* body = context->request()->body();
        QByteArray data;
        for (int i = 0;; ++i) {
            // Parts are asked for by index until one is missing or cannot be opened. The caller
            // owns each returned device, hence the unique_ptr.
            std::unique_ptr<HttpMultipartPartDevice> device(body->multipartDevice(i));
            if (!device || !device->open(QIODevice::ReadOnly))
                break;
            data += device->readAll() + ";";
        }
        context->response()->send(data);
    };
    RawClient client(Transport::Plain, m_port);
    ASSERT_TRUE(client.isConnected());
    client.send(formHead("/a", lengthHeader(kForm.size())) + kForm + kSmuggled);
    ASSERT_TRUE(client.waitForResponses(2));
    EXPECT_EQ(client.splitResponses().at(0).second, "abc;defgh;");
    EXPECT_EQ(m_requestCount, 2);
}

// With expectContinue off the application already holds the upload when its body turns out to be
// wrong. The refusal must then go out in that request's place, after the answer to the request
// before it.
TEST_F(HttpServerTest, RefusalTakesThePlaceOfARequestTheApplicationAlreadyHolds)
{
    startServer(Transport::Plain, false);
    m_handler = [this](HttpRequestContext* context) {
        if (context->request()->path() == QLatin1String("/hello"))
            route(context);
        else
            m_held.append(context);
    };
    RawClient client(Transport::Plain, m_port);
    ASSERT_TRUE(client.isConnected());
    // Only the headers of the upload are sent at first, with a length 4 bytes longer than the
    // form. The "junk" that fills those bytes follows once the application holds the request.
    client.send(get("/hello", kKeepAlive) + formHead("/up", lengthHeader(kForm.size() + 4)));
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_held.size() == 1; }));
    client.send(kForm + "junk" + kSmuggled);
    ASSERT_TRUE(client.waitForDisconnect());
    // The context may already be gone with its connection. If it is still there, its late answer
    // must not appear beside the refusal.
    if (m_held.first())
        m_held.first()->response()->send(QByteArrayLiteral("late"));
    auto const responses = client.splitResponses();
    ASSERT_EQ(responses.size(), 2);
    EXPECT_EQ(responses.at(0).second, "hello");
    EXPECT_TRUE(responses.at(1).first.startsWith("HTTP/1.1 400 Bad Request\r\n"));
    // The two are "/hello" and "/up"; the request behind the refused body is never read as one.
    EXPECT_EQ(m_requestCount, 2);
}

/// Points the system's temporary directory, where part files are spooled, at a directory of
/// the test's own, and restores the budget of part files afterwards.
class HttpServerSpoolTest : public HttpServerFixture
{
protected:
    void SetUp() override
    {
        m_oldTmp = qgetenv("TMPDIR");
        // QDir::tempPath() follows TMPDIR on Unix. The assertion below makes sure that it does,
        // since otherwise the tests would count files in the wrong directory.
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
        ASSERT_TRUE(QDir(QDir::tempPath()) == QDir(m_dir.path()));
        startServer(Transport::Plain);
    }
    void TearDown() override
    {
        // The budget is static and would otherwise carry over into later tests.
        HttpServer::setTemporaryFileBytesLimit(HttpServer::DefaultTemporaryFileBytesLimit);
        qputenv("TMPDIR", m_oldTmp);
    }

    qsizetype spooledFileCount() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size();
    }
    bool waitForNoSpooledFile()
    {
        return test_support::waitUntil([this]() {
            // Checks the directory and the server's own byte count together: a file left behind
            // and a budget that is not given back are separate failures. Clean-up may finish after
            // the client has seen its answer, hence the wait.
            return spooledFileCount() == 0 && HttpServer::temporaryFileBytesInUse() == 0;
        });
    }
    QByteArray upload(QByteArray const& path, QList<QByteArray> const& partData)
    {
        QByteArray const form = formBody(partData);
        return formHead(path, lengthHeader(form.size())) + form;
    }

    test_support::TempDir m_dir;
    QByteArray m_oldTmp;
};

TEST_F(HttpServerSpoolTest, RefusedOrDroppedBodiesLeaveNoFileBehind)
{
    {
        RawClient client(Transport::Plain, m_port);
        ASSERT_TRUE(client.isConnected());
        QByteArray const form = formBody({ QByteArray(100000, 'a'), "b" });
        // The form is complete and one byte too many follows, so both parts have been received by
        // the time the body is refused.
        client.send(formHead("/echo", lengthHeader(form.size() + 1)) + form + "x");
        ASSERT_TRUE(client.waitForDisconnect());
        EXPECT_TRUE(client.received().startsWith("HTTP/1.1 400 "));
        EXPECT_TRUE(waitForNoSpooledFile());
    }
    {
        RawClient client(Transport::Plain, m_port);
        ASSERT_TRUE(client.isConnected());
        // A body cut off in its second part: the first part's file is complete, the second's is
        // being written (not yet named on disk, but with bytes in it).
        QByteArray const form = formBody({ QByteArray(1000, 'a'), QByteArray(600000, 'b') });
        // The last 1000 bytes are held back: 12 belong to the end of the form and 988 to the
        // second part, so that part can never be finished.
        client.send(formHead("/echo", lengthHeader(form.size())) + form.left(form.size() - 1000));
        ASSERT_TRUE(test_support::waitUntil([this]() {
            return spooledFileCount() == 1 && HttpServer::temporaryFileBytesInUse() > 500000;
        }));
        // Drops the connection at once, without the orderly close that a client normally makes.
        client.socket()->abort();
        EXPECT_TRUE(waitForNoSpooledFile());
    }
    EXPECT_EQ(m_requestCount, 0);
}

TEST_F(HttpServerSpoolTest, PartsPastTheBoundAreRefusedAndHeldPartsHoldNoDescriptor)
{
    int const bound = http_server_core_impl::HttpContentMultipartFormBodyReader::DefaultMaxParts;
    QList<QByteArray> parts;
    // The condition is <=, so this makes one part more than allowed. Removing the last one below
    // leaves exactly the permitted number.
    for (int i = 0; i <= bound; ++i)
        parts.append(QByteArray(2000, char('a' + i % 26)));
    {
        RawClient client(Transport::Plain, m_port);
        ASSERT_TRUE(client.isConnected());
        client.send(upload("/echo", parts));
        ASSERT_TRUE(client.waitForDisconnect());
        EXPECT_TRUE(client.received().startsWith("HTTP/1.1 413 ")) << client.received().constData();
        EXPECT_TRUE(waitForNoSpooledFile());
    }
    EXPECT_EQ(m_requestCount, 0);

    parts.removeLast();
    RawClient client(Transport::Plain, m_port);
    ASSERT_TRUE(client.isConnected());
    qsizetype const descriptorsBefore = openDescriptorCount();
    client.send(upload("/later", parts));
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_held.size() == 1; }));
    EXPECT_EQ(spooledFileCount(), bound);
    // The parts are on disk, closed; a handful for the sockets and the event loop at most.
    EXPECT_LT(openDescriptorCount() - descriptorsBefore, 8);
    HttpRequestBody* body = m_held.first()->request()->body();
    std::unique_ptr<HttpMultipartPartDevice> last(body->multipartDevice(bound - 1));
    // Indexes start at 0, so bound - 1 is the last part. Reading it back shows that a closed part
    // file can be opened again on request.
    ASSERT_TRUE(last && last->open(QIODevice::ReadOnly));
    EXPECT_EQ(last->readAll(), parts.last());
    // Closes the device before the answer ends the request and its files are removed.
    last.reset();
    m_held.first()->response()->send(QByteArrayLiteral("ok"));
    ASSERT_TRUE(client.waitForResponses(1));
    EXPECT_TRUE(waitForNoSpooledFile());
}

TEST_F(HttpServerSpoolTest, PartFilesOfAllRequestsTogetherStayWithinTheirBudget)
{
    HttpServer::setTemporaryFileBytesLimit(100000);
    QList<QByteArray> const parts { QByteArray(30000, 'a'), QByteArray(30000, 'b') };
    RawClient holder(Transport::Plain, m_port);
    ASSERT_TRUE(holder.isConnected());
    holder.send(upload("/later", parts));
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_held.size() == 1; }));
    // Only the data of the parts counts, 2 * 30000 bytes; delimiters and part headers are left
    // out.
    EXPECT_EQ(HttpServer::temporaryFileBytesInUse(), 60000);

    // Within the budget alone, but not beside the body that is still held.
    {
        RawClient client(Transport::Plain, m_port);
        ASSERT_TRUE(client.isConnected());
        client.send(upload("/echo", parts));
        ASSERT_TRUE(client.waitForDisconnect());
        EXPECT_TRUE(client.received().startsWith("HTTP/1.1 413 ")) << client.received().constData();
    }
    // The refused upload would have brought the total to 120000, above the limit of 100000. Its
    // files must go, while the two of the held request stay.
    ASSERT_TRUE(test_support::waitUntil([this]() { return spooledFileCount() == 2; }));
    EXPECT_EQ(HttpServer::temporaryFileBytesInUse(), 60000);

    m_held.first()->response()->send(QByteArrayLiteral("ok"));
    ASSERT_TRUE(holder.waitForResponses(1));
    ASSERT_TRUE(waitForNoSpooledFile());
    RawClient client(Transport::Plain, m_port);
    ASSERT_TRUE(client.isConnected());
    // The same upload fits now that the first request has released its 60000 bytes, so the budget
    // is returned and not just used up.
    client.send(upload("/hello", parts));
    ASSERT_TRUE(client.waitForResponses(1));
    EXPECT_EQ(client.splitResponses().at(0).second, "hello");
}

// Needs no server, as the generator is static. 40 hexadecimal digits stand for 20 bytes, or 160
// bits.
TEST(HttpSessionTest, IdsAreFortyLowerCaseHexDigitsAndDiffer)
{
    QByteArray const a = HttpSession::generateRandomSessionId();
    QByteArray const b = HttpSession::generateRandomSessionId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$"))
                    .match(QString::fromLatin1(a))
                    .hasMatch());
    EXPECT_NE(a, b);
}

} // namespace
