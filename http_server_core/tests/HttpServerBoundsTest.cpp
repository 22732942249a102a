// What a peer without a session can do to the server, and the bound each attempt meets: slow
// or silent peers are closed at their deadlines, bodies stay within their bounds, and head
// lines are read where every proxy reads them.
#include "http_server_core/src/HttpServer.h"

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestBody.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/impl/HttpRefusalLog.h"
#include "http_server_core/src/impl/HttpRequestRawBody.h"
#include "http_server_core/src/impl/ServerSocketHandler.h"
#include "http_server_core/tests/HttpServerFixture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using http_server_core_test::RawClient;
using http_server_core_test::Transport;

constexpr qint64 kShortMs = 300;
// Long enough never to be what a test sees.
constexpr qint64 kLongMs = 600000;

QByteArray const kKeepAlive = "Connection: keep-alive\r\n";

QByteArray get(QByteArray const& path, QByteArray const& extra = QByteArray())
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

QByteArray post(QByteArray const& path, qint64 length)
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + kKeepAlive
        + "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

QByteArray closingAnswer(QByteArray const& statusLine)
{
    return "HTTP/1.1 " + statusLine + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
}

HttpServer::Deadlines deadlines(qint64 headerMs, qint64 bodyMs, qint64 idleMs)
{
    HttpServer::Deadlines result;
    result.headerMs = headerMs;
    result.bodyMs = bodyMs;
    result.idleMs = idleMs;
    return result;
}

/// Sends a few bytes on every tick of its own timer, as a slow peer would, until stopped or
/// the bytes run out.
class Trickle
{
public:
    Trickle(RawClient& client, QByteArray bytes, int bytesPerTick, int tickMs = 20)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [&client, bytes, bytesPerTick, this]() {
            if (m_sent >= bytes.size()
                || client.socket()->state() != QAbstractSocket::ConnectedState) {
                m_timer.stop();
                return;
            }
            client.send(bytes.mid(m_sent, bytesPerTick));
            m_sent += bytesPerTick;
        });
        m_timer.start(tickMs);
    }
    bool isDone() const { return !m_timer.isActive(); }

private:
    QTimer m_timer;
    qsizetype m_sent = 0;
};

class HttpServerBoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Bodies of an earlier test go with their requests' deferred deletion.
        ASSERT_TRUE(test_support::waitUntil([]() { return HttpServer::bodyMemoryInUse() == 0; }));
        m_server = std::make_unique<HttpServer>(nullptr);
        m_server->setDeadlines(deadlines(kLongMs, kLongMs, kLongMs));
        QObject::connect(m_server.get(), &HttpServer::httpRequest,
            [this](HttpRequestContext* context) { route(context); });
        m_server->startHttpListener(QStringLiteral("127.0.0.1"), 0);
        m_port = m_server->listeningPort();
        ASSERT_NE(m_port, 0);
    }
    void TearDown() override
    {
        m_server.reset();
        HttpServer::setBodyMemoryLimit(HttpServer::DefaultBodyMemoryLimit);
    }

    void route(HttpRequestContext* context)
    {
        ++m_requestCount;
        HttpRequest* request = context->request();
        m_connection = request->tcpSocket()->parent();
        if (auto* handler = qobject_cast<http_server_core_impl::ServerSocketHandler*>(m_connection))
            m_maxPending = std::max(m_maxPending, handler->pendingResponseCount());
        QString const path = request->path();
        if (path == QLatin1String("/hello"))
            context->response()->send(QByteArrayLiteral("hello"));
        else if (path == QLatin1String("/echo"))
            context->response()->send(request->body()->data());
        else if (path == QLatin1String("/header"))
            context->response()->send(
                request->headers().headerValue(QStringLiteral("X-Echo")).toUtf8());
        else if (path == QLatin1String("/later"))
            m_held.append(context);
        else if (path == QLatin1String("/big"))
            context->response()->send(QByteArray(16 * 1024 * 1024, 'b'));
        else if (path == QLatin1String("/pad"))
            context->response()->send(QByteArray(4096, 'p'));
        else
            context->response()->send(HttpResponseStatusCode::NotFound);
    }

    std::unique_ptr<RawClient> connect()
    {
        auto client = std::make_unique<RawClient>(Transport::Plain, m_port);
        EXPECT_TRUE(client->isConnected());
        return client;
    }

    std::unique_ptr<HttpServer> m_server;
    quint16 m_port = 0;
    int m_requestCount = 0;
    QList<QPointer<HttpRequestContext>> m_held;
    // The connection of the last request, and the most responses it held when a request came.
    QPointer<QObject> m_connection;
    qsizetype m_maxPending = 0;
};

TEST_F(HttpServerBoundsTest, WellBehavedRequestsAreAnsweredAsBefore)
{
    auto client = connect();
    client->send(get("/hello", kKeepAlive) + post("/echo", 3) + "abc"
        + get("/header", kKeepAlive + "X-Echo: v\r\n"));
    ASSERT_TRUE(client->waitForResponses(3));
    auto const responses = client->splitResponses();
    EXPECT_EQ(responses.at(0).first,
        "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 5\r\n\r\n");
    EXPECT_EQ(responses.at(0).second, "hello");
    EXPECT_EQ(responses.at(1).second, "abc");
    EXPECT_EQ(responses.at(2).second, "v");
    EXPECT_EQ(client->socket()->state(), QAbstractSocket::ConnectedState);
}

TEST_F(HttpServerBoundsTest, SlowHeaderSenderIsClosedAtTheHeadDeadlineAndOthersAreServed)
{
    test_support::LogCapture log;
    m_server->setDeadlines(deadlines(kShortMs, kLongMs, kLongMs));
    auto slow = connect();
    // Header bytes keep coming, but the block never ends.
    Trickle trickle(*slow, "GET /hello HTTP/1.1\r\nX-Slow: " + QByteArray(100000, 'a'), 1);
    auto other = connect();
    other->send(get("/hello", kKeepAlive));
    ASSERT_TRUE(other->waitForResponses(1));

    ASSERT_TRUE(slow->waitForDisconnect());
    EXPECT_TRUE(slow->received().isEmpty());
    EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("no complete request head")), 1);
    EXPECT_EQ(m_requestCount, 1);
}

TEST_F(HttpServerBoundsTest, SlowBodySenderIsClosedWhileOneAboveTheRateIsServed)
{
    test_support::LogCapture log;
    HttpServer::Deadlines limits = deadlines(kLongMs, kShortMs, kLongMs);
    limits.bodyMinBytesPerSecond = 1000;
    m_server->setDeadlines(limits);
    QByteArray const body = http_server_core_test::patternBytes(20000);

    // 25,000 bytes a second: well past the base deadline in all, but never behind the rate.
    auto fast = connect();
    fast->send(post("/echo", body.size()));
    Trickle fastTrickle(*fast, body, 500);
    // 50 bytes a second.
    auto slow = connect();
    slow->send(post("/echo", body.size()));
    Trickle slowTrickle(*slow, body, 1);

    ASSERT_TRUE(slow->waitForDisconnect(20000));
    EXPECT_TRUE(slow->received().isEmpty());
    EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("no complete request body")), 1);
    ASSERT_TRUE(fast->waitForResponses(1, 20000));
    EXPECT_EQ(fast->splitResponses().at(0).second, body);
    EXPECT_EQ(m_requestCount, 1);
}

struct SilentCase
{
    const char* name;
    QByteArray bytes;
    int answers;
    const char* logged;
};

class HttpServerSilentPeerTest : public HttpServerBoundsTest,
                                 public ::testing::WithParamInterface<SilentCase>
{
};

TEST_P(HttpServerSilentPeerTest, IsClosedAtItsDeadline)
{
    test_support::LogCapture log;
    m_server->setDeadlines(deadlines(kShortMs, kShortMs, kShortMs));
    auto client = connect();
    client->send(GetParam().bytes);
    ASSERT_TRUE(client->waitForDisconnect());
    EXPECT_EQ(client->splitResponses().size(), GetParam().answers);
    EXPECT_EQ(log.count(QtDebugMsg, QString::fromLatin1(GetParam().logged)), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpServerSilentPeerTest,
    ::testing::Values(SilentCase { "NothingSent", "", 0, "no complete next request" },
        // What classifies a socket as HTTP, and then nothing.
        SilentCase { "FirstBytesOfARequest", "GET /", 0, "no complete request head" },
        SilentCase { "HeaderBlockWithoutItsEnd", "GET / HTTP/1.1\r\nHost: x\r\n", 0,
            "no complete request head" },
        SilentCase { "BodyCutShort", post("/echo", 10) + "abc", 0, "no complete request body" },
        SilentCase {
            "AfterAnAnsweredRequest", get("/hello", kKeepAlive), 1, "no complete next request" }),
    [](::testing::TestParamInfo<SilentCase> const& info) { return info.param.name; });

struct NonReaderCase
{
    const char* name;
    QByteArray requests;
};

class HttpServerNonReaderTest : public HttpServerBoundsTest,
                                public ::testing::WithParamInterface<NonReaderCase>
{
};

// A peer that stops reading holds the response being written, and its requests behind it, only
// for as long as the write may go without progress; the peer's own deadlines do not run
// meanwhile, so this one must.
TEST_P(HttpServerNonReaderTest, IsClosedOnceItsResponseStopsMoving)
{
    test_support::LogCapture log;
    HttpServer::Deadlines bounds = deadlines(kLongMs, kLongMs, kLongMs);
    bounds.writeStallMs = kShortMs;
    m_server->setDeadlines(bounds);
    QTcpSocket client;
    client.setReadBufferSize(4096);
    client.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    ASSERT_TRUE(test_support::waitUntil(
        [&client]() { return client.state() == QAbstractSocket::ConnectedState; }));
    client.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    client.write(GetParam().requests);
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_connection != nullptr; }));
    EXPECT_TRUE(test_support::waitUntil([this]() { return m_connection.isNull(); }, 30000));
    EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("the peer took no response bytes for")), 1);
    // No request was read while an answer was still unsent: each came to an empty queue.
    EXPECT_EQ(m_maxPending, 1);
}

QByteArray pipelined(QByteArray const& path, int count)
{
    QByteArray requests;
    for (int i = 0; i < count; ++i)
        requests += get(path, kKeepAlive);
    return requests;
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpServerNonReaderTest,
    ::testing::Values(NonReaderCase { "OneLargeResponse", get("/big", kKeepAlive) },
        NonReaderCase { "PipelinedRequests", pipelined("/pad", 10000) },
        NonReaderCase { "ResponseThatEndsTheConnection", get("/big") }),
    [](::testing::TestParamInfo<NonReaderCase> const& info) { return info.param.name; });

TEST_F(HttpServerBoundsTest, NoDeadlineRunsWhileTheApplicationHoldsARequest)
{
    m_server->setDeadlines(deadlines(kShortMs, kShortMs, kShortMs));
    auto held = connect();
    held->send(get("/later", kKeepAlive));
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_held.size() == 1; }));
    // A silent peer that came later has been closed: every deadline has passed since.
    auto silent = connect();
    ASSERT_TRUE(silent->waitForDisconnect());
    EXPECT_EQ(held->socket()->state(), QAbstractSocket::ConnectedState);
    ASSERT_TRUE(m_held.first());
    m_held.first()->response()->send(QByteArrayLiteral("late"));
    ASSERT_TRUE(held->waitForResponses(1));
    EXPECT_EQ(held->splitResponses().at(0).second, "late");
    // Answered, the connection is idle again, and its deadline runs.
    EXPECT_TRUE(held->waitForDisconnect());
}

TEST_F(HttpServerBoundsTest, BodiesOfAllPeersStayWithinTheMemoryBudget)
{
    // Until a route takes bodies, a large one is refused at its header block.
    for (int i = 0; i < 3; ++i) {
        auto client = connect();
        client->send(post("/echo", 209715200) + "abc");
        ASSERT_TRUE(client->waitForDisconnect());
        EXPECT_EQ(client->received(), closingAnswer("413 Request Entity Too Large"));
    }
    EXPECT_EQ(HttpServer::bodyMemoryInUse(), 0);

    // A body is charged with the memory of what arrived, not with what it announced: peers that
    // announce much and send little hold little.
    using http_server_core_impl::HttpRequestRawBody;
    constexpr qint64 kBody = 262144;
    constexpr qint64 kSent = 4096;
    constexpr qint64 kLeft = 20000;
    m_server->setMaxBodySize(kBody);
    HttpServer::setBodyMemoryLimit(3 * HttpRequestRawBody::MinGrowth + kLeft);
    QByteArray const body = http_server_core_test::patternBytes(kBody);
    std::vector<std::unique_ptr<RawClient>> peers;
    for (int i = 0; i < 3; ++i) {
        peers.push_back(connect());
        peers.back()->send(post("/echo", kBody) + body.left(kSent));
        ASSERT_TRUE(test_support::waitUntil([i]() {
            return HttpServer::bodyMemoryInUse() == (i + 1) * HttpRequestRawBody::MinGrowth;
        }));
    }
    // A fourth body whose bytes pass what is left is refused once they arrive.
    {
        auto fourth = connect();
        fourth->send(post("/echo", kBody) + body.left(kLeft));
        ASSERT_TRUE(fourth->waitForDisconnect());
        EXPECT_EQ(fourth->received(), closingAnswer("503 Service Unavailable"));
    }
    EXPECT_EQ(HttpServer::bodyMemoryInUse(), 3 * HttpRequestRawBody::MinGrowth);

    // With room for it, the first body arrives whole and is answered.
    HttpServer::setBodyMemoryLimit(kBody + 2 * HttpRequestRawBody::MinGrowth);
    peers.front()->send(body.mid(kSent));
    ASSERT_TRUE(peers.front()->waitForResponses(1));
    EXPECT_EQ(peers.front()->splitResponses().at(0).second, body);
    // An answered body gives its share back, and peers that leave mid-body give theirs.
    ASSERT_TRUE(test_support::waitUntil(
        []() { return HttpServer::bodyMemoryInUse() == 2 * HttpRequestRawBody::MinGrowth; }));
    peers.clear();
    EXPECT_TRUE(test_support::waitUntil([]() { return HttpServer::bodyMemoryInUse() == 0; }));
}

// Bodies hold their share while they arrive: a connection that chains requests whose bodies come
// slowly holds one for as long as their time allows in all, then its answer is its last. Bodies
// that come with their requests are never near it.
TEST_F(HttpServerBoundsTest, SlowBodiesOfOneConnectionHoldTheirShareForABoundedTime)
{
    test_support::LogCapture log;
    HttpServer::Deadlines bounds = deadlines(kLongMs, kLongMs, kLongMs);
    bounds.bodyHoldMs = kShortMs;
    m_server->setDeadlines(bounds);
    QByteArray const body = http_server_core_test::patternBytes(600);

    auto prompt = connect();
    for (int i = 0; i < 5; ++i) {
        prompt->send(post("/echo", body.size()) + body);
        ASSERT_TRUE(prompt->waitForResponses(i + 1));
    }
    EXPECT_EQ(prompt->socket()->state(), QAbstractSocket::ConnectedState);

    auto slow = connect();
    slow->send(post("/echo", body.size()));
    // Twice the bound, whatever the machine's speed: the bytes take this long to be sent.
    Trickle trickle(*slow, body, 20, 2 * kShortMs * 20 / body.size());
    ASSERT_TRUE(slow->waitForDisconnect());
    auto const responses = slow->splitResponses();
    ASSERT_EQ(responses.size(), 1);
    EXPECT_TRUE(responses.at(0).first.contains("Connection: close"));
    EXPECT_EQ(responses.at(0).second, body);
    EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("its bodies took")), 1);
}

// Refused requests are logged at a bounded rate, and what was not logged is counted in the next
// line that is.
TEST_F(HttpServerBoundsTest, RefusalsAreLoggedAtABoundedRateWithACountOfTheRest)
{
    using http_server_core_impl::HttpRefusalLog;
    constexpr int kRefusals = 5 * HttpRefusalLog::MaxLoggedPerWindow;
    test_support::LogCapture log;
    for (int i = 0; i < kRefusals; ++i) {
        auto client = connect();
        client->send("POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
        ASSERT_TRUE(client->waitForDisconnect());
        EXPECT_EQ(client->received(), closingAnswer("400 Bad Request"));
    }
    int const logged = log.criticalCount(QStringLiteral("HttpRequestStreamReader error occurred."));
    EXPECT_GE(logged, 1);
    // Unless the refusals took longer than four windows, most of them went unlogged.
    EXPECT_LT(logged, kRefusals);
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Refused a request with Transfer-Encoding")),
        logged);
}

TEST(HttpRefusalLogTest, WritesABoundedNumberPerWindowAndCountsTheRest)
{
    using http_server_core_impl::HttpRefusalLog;
    HttpRefusalLog log;
    qint64 notLogged = -1;
    qint64 const start = 1000;
    for (int i = 0; i < HttpRefusalLog::MaxLoggedPerWindow; ++i) {
        ASSERT_TRUE(log.admit(start + i, &notLogged));
        EXPECT_EQ(notLogged, 0);
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(log.admit(start + HttpRefusalLog::WindowMs - 1, &notLogged));
    ASSERT_TRUE(log.admit(start + HttpRefusalLog::WindowMs, &notLogged));
    EXPECT_EQ(notLogged, 7);
    ASSERT_TRUE(log.admit(start + HttpRefusalLog::WindowMs + 1, &notLogged));
    EXPECT_EQ(notLogged, 0);
}

TEST_F(HttpServerBoundsTest, LengthWithoutASpaceIsReadWholeSoARequestGetsOneAnswer)
{
    QByteArray const smuggled = get("/hello", kKeepAlive);
    auto client = connect();
    client->send("POST /echo HTTP/1.1\r\nHost: x\r\n" + kKeepAlive
        + "Content-Length:" + QByteArray::number(smuggled.size()) + "\r\n\r\n" + smuggled);
    ASSERT_TRUE(client->waitForResponses(1));
    EXPECT_EQ(client->splitResponses().at(0).second, smuggled);
    client->send(get("/header", kKeepAlive + "X-Echo: after\r\n"));
    ASSERT_TRUE(client->waitForResponses(2));
    auto const responses = client->splitResponses();
    ASSERT_EQ(responses.size(), 2);
    EXPECT_EQ(responses.at(1).second, "after");
    EXPECT_EQ(m_requestCount, 2);
}

TEST_F(HttpServerBoundsTest, HeaderValuesLoseTheirOptionalWhiteSpaceAndNothingElse)
{
    auto client = connect();
    client->send(get("/header", kKeepAlive + "X-Echo:\t  a \t b  \t\r\n"));
    ASSERT_TRUE(client->waitForResponses(1));
    EXPECT_EQ(client->splitResponses().at(0).second, "a \t b");
}

struct LineEndCase
{
    const char* name;
    QByteArray bytes;
    int answersBefore;
};

QByteArray const kPartWithBareLineFeed
    = "--b\r\nContent-Disposition: form-data; name=a\n\r\nx\r\n--b--\r\n";
QByteArray const kPartWithEmptyName
    = "--b\r\nContent-Disposition: form-data; name=a\r\n: x\r\n\r\nx\r\n--b--\r\n";

QByteArray multipartPost(QByteArray const& part)
{
    return "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
           "Content-Length: "
        + QByteArray::number(part.size()) + "\r\n\r\n" + part;
}

class HttpServerLineEndTest : public HttpServerBoundsTest,
                              public ::testing::WithParamInterface<LineEndCase>
{
};

// A line end other than CR LF, a CR inside a line and a header line without a name are where a
// proxy in front of us may read the head otherwise than we do: refused, never guessed at.
TEST_P(HttpServerLineEndTest, MalformedHeadLineIsRefusedWith400AndNothingAfterIsRead)
{
    auto client = connect();
    client->send(GetParam().bytes + get("/hello", kKeepAlive));
    ASSERT_TRUE(client->waitForDisconnect());
    auto const responses = client->splitResponses();
    ASSERT_EQ(responses.size(), GetParam().answersBefore + 1);
    EXPECT_EQ(responses.last().first, closingAnswer("400 Bad Request"));
    EXPECT_EQ(m_requestCount, GetParam().answersBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpServerLineEndTest,
    ::testing::Values(LineEndCase { "RequestLine", "GET /hello HTTP/1.1\nHost: x\r\n\r\n", 0 },
        LineEndCase { "HeaderLine", "GET /hello HTTP/1.1\r\nHost: x\nX-A: b\r\n\r\n", 0 },
        LineEndCase { "EndOfTheBlock", "GET /hello HTTP/1.1\r\nHost: x\r\n\n", 0 },
        LineEndCase { "EveryLine", "GET /hello HTTP/1.1\nHost: x\n\n", 0 },
        LineEndCase {
            "LengthHeaderLine", "POST /echo HTTP/1.1\r\nContent-Length: 3\nHost: x\r\n\r\nabc", 0 },
        LineEndCase { "MultipartPartHeader", multipartPost(kPartWithBareLineFeed), 0 },
        LineEndCase {
            "AfterAnAnsweredRequest", get("/hello", kKeepAlive) + "GET /hello HTTP/1.1\n\n", 1 },
        LineEndCase { "BareCrInTheRequestLine", "GET /hel\rlo HTTP/1.1\r\nHost: x\r\n\r\n", 0 },
        LineEndCase { "BareCrInAHeaderLine", "GET /hello HTTP/1.1\r\nHost: x\rX-A: b\r\n\r\n", 0 },
        LineEndCase { "CrBeforeTheLineEnd", "GET /hello HTTP/1.1\r\nHost: x\r\r\n\r\n", 0 },
        LineEndCase { "BareCrAsTheBlocksEnd", "GET /hello HTTP/1.1\r\nHost: x\r\n\r\r\n", 0 },
        LineEndCase { "EmptyHeaderName", "GET /hello HTTP/1.1\r\n: b\r\nHost: x\r\n\r\n", 0 },
        LineEndCase {
            "EmptyNameOfTheLengthHeader", "POST /echo HTTP/1.1\r\n: 3\r\nHost: x\r\n\r\nabc", 0 },
        LineEndCase { "MultipartPartHeaderWithoutAName", multipartPost(kPartWithEmptyName), 0 },
        LineEndCase { "EmptyNameAfterAnAnsweredRequest",
            get("/hello", kKeepAlive) + "GET /hello HTTP/1.1\r\n:\r\n\r\n", 1 }),
    [](::testing::TestParamInfo<LineEndCase> const& info) { return info.param.name; });

} // namespace
