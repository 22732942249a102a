/*
 * Checks how bytes on a loopback connection become announced HTTP requests, and which bytes are
 * refused. A test writes raw text through the fixture's client socket, the reader parses it on the
 * server socket, and the fixture's counters and request list record the outcome. All of it runs
 * through the event loop, so a test waits for a condition before looking at a result, and settles
 * before claiming that nothing more happens. The fixture is new for each test, but the body memory
 * limit is static and outlives it.
 */
#include "http_server_core/tests/HttpReaderFixture.h"

#include "http_server_core/src/HttpServer.h"
#include "http_server_core/src/impl/HttpContentAbstractBodyReader.h"
#include "http_server_core/src/impl/HttpRequestImpl.h"
#include "http_server_core/src/impl/HttpRequestRawBody.h"

namespace {

using ReaderTest = HttpReaderFixture;

TEST_F(ReaderTest, GetWithQueryIsAnnouncedWithACompleteEmptyBody)
{
    send("GET /a?x=1 HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(waitForRequests(1));
    HttpRequest* r = request(0);
    EXPECT_EQ(r->method().value(), HttpRequestMethod::Get);
    EXPECT_EQ(r->path(), QStringLiteral("/a"));
    EXPECT_EQ(r->originalUrl(), QStringLiteral("/a?x=1"));
    EXPECT_EQ(r->query().value(QStringLiteral("x"), QString()), QStringLiteral("1"));
    EXPECT_EQ(r->headers().headerValue(QStringLiteral("host")), QStringLiteral("h"));
    EXPECT_TRUE(r->body()->isReadyRead());
    EXPECT_TRUE(r->body()->data().isEmpty());
    EXPECT_EQ(m_errors, 0);
}

TEST_F(ReaderTest, HeaderValuesLoseTheWhiteSpaceAroundThemAndNothingElseAndRepeatsStay)
{
    send("get / HTTP/1.0\r\nA:x\r\nB:  two \t\r\nC: a:b\r\nD: 1\r\nD: 2\r\n"
         "E:\t in  side\t \r\nF:\r\nG: \t \r\nH: \x01v\x7f \r\n\r\n");
    ASSERT_TRUE(waitForRequests(1));
    const HttpHeaders& h = request(0)->headers();
    EXPECT_EQ(h.headerValue(QStringLiteral("A")), QStringLiteral("x"));
    EXPECT_EQ(h.headerValue(QStringLiteral("B")), QStringLiteral("two"));
    EXPECT_EQ(h.headerValue(QStringLiteral("C")), QStringLiteral("a:b"));
    EXPECT_EQ(h.count(QStringLiteral("D")), 2);
    // Headers keep their arrival order: A, B, C and the first D take indexes 0 to 3, so index 4 is
    // the second D.
    EXPECT_EQ(h.all().at(4).value(), QStringLiteral("2"));
    EXPECT_EQ(h.headerValue(QStringLiteral("E")), QStringLiteral("in  side"));
    EXPECT_EQ(h.headerValue(QStringLiteral("F")), QString());
    EXPECT_EQ(h.headerValue(QStringLiteral("G")), QString());
    // Only space and tab are optional white space; other bytes at the ends are the value's.
    EXPECT_EQ(h.headerValue(QStringLiteral("H")), QStringLiteral("\x01v\x7f"));
}

TEST_F(ReaderTest, LengthWithoutASpaceAfterTheColonIsTheWholeLength)
{
    // Skipping one character after the colon without looking at it would turn 10 into 0, and the
    // ten digits would then be taken for the start of the next request line.
    send("POST /a HTTP/1.1\r\nContent-Length:10\r\n\r\n0123456789GET /b HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(request(0)->body()->data(), QByteArray("0123456789"));
    EXPECT_EQ(request(1)->path(), QStringLiteral("/b"));
    EXPECT_EQ(m_errors, 0);
}

TEST_F(ReaderTest, QueryAndCookiesFollowTheSplittingRules)
{
    // Split at the ampersands, b has no equals sign and c has two, so both are dropped and a and d
    // remain. In d the plus becomes a space, %2B becomes a plus, and the second question mark ends
    // the value. Among the cookies, t loses its spaces, the empty piece is skipped, and u is
    // dropped for its second equals sign.
    send("GET /p?a=1&b&c=2=3&d=x+y%2B?e=5 HTTP/1.1\r\nCookie: s=1; t = 2 ;; u=a=b\r\n\r\n");
    ASSERT_TRUE(waitForRequests(1));
    HttpRequest* r = request(0);
    ASSERT_EQ(r->query().size(), 2);
    EXPECT_EQ(r->query().value(QStringLiteral("a"), QString()), QStringLiteral("1"));
    EXPECT_EQ(r->query().value(QStringLiteral("d"), QString()), QStringLiteral("x y+"));
    ASSERT_EQ(r->cookies().size(), 2);
    EXPECT_EQ(r->cookie(QStringLiteral("t")).value(), QStringLiteral("2"));
    EXPECT_TRUE(r->cookie(QStringLiteral("u")).isNull());
}

TEST_F(ReaderTest, BodyArrivingLaterCompletesWithReadyRead)
{
    send("POST /u HTTP/1.1\r\nContent-Length: 5\r\n\r\nab");
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_FALSE(request(0)->body()->isReadyRead());
    EXPECT_EQ(m_bodiesReady, 0);
    send("cde");
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_bodiesReady == 1; }));
    EXPECT_EQ(request(0)->body()->data(), QByteArray("abcde"));
}

TEST_F(ReaderTest, BufferedBodyIsReadBeforeTheRequestIsAnnounced)
{
    send("POST /u HTTP/1.1\r\nContent-Length: 3\r\n\r\nxyz");
    ASSERT_TRUE(waitForRequests(1));
    // The fixture connects to the body's readyRead only while handling the announcement, so a body
    // completed earlier is seen by asking it at that moment.
    EXPECT_EQ(m_bodiesReadyAtAnnounce, 1);
    EXPECT_EQ(request(0)->body()->data(), QByteArray("xyz"));
}

TEST_F(ReaderTest, PostWithoutLengthOrTypeHasAnEmptyBody)
{
    // With neither a length nor a type there is no body to wait for. A type without a length is
    // refused instead, see TypeWithoutLength.
    send("POST /u HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_TRUE(request(0)->body()->isReadyRead());
}

TEST_F(ReaderTest, PipelinedRequestsAreAnnouncedInOrderOnSeparateTurns)
{
    send("GET /1 HTTP/1.1\r\n\r\nPOST /2 HTTP/1.1\r\nContent-Length: 2\r\n\r\nokGET /3 "
         "HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(request(0)->path(), QStringLiteral("/1"));
    EXPECT_EQ(request(1)->path(), QStringLiteral("/2"));
    EXPECT_EQ(request(1)->body()->data(), QByteArray("ok"));
    EXPECT_EQ(request(2)->path(), QStringLiteral("/3"));
    EXPECT_EQ(m_errors, 0);
}

TEST_F(ReaderTest, BodyOfAGetIsDroppedAndNeverReadAsTheNextRequest)
{
    // The body looks like a request of its own: taken as one, a proxy that forwards the GET
    // with its body would have smuggled it past its own checks.
    const QByteArray hidden = "GET /hidden HTTP/1.1\r\n\r\n";
    // The length is 24, the size of the hidden request, so the reader has to skip exactly those
    // bytes and go on at HEAD.
    send("GET /1 HTTP/1.1\r\nContent-Length: " + QByteArray::number(hidden.size()) + "\r\n\r\n"
        + hidden + "HEAD /2 HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitForRequests(2));
    settle();
    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(request(0)->path(), QStringLiteral("/1"));
    EXPECT_TRUE(request(0)->body()->data().isEmpty());
    EXPECT_EQ(request(1)->path(), QStringLiteral("/2"));
    EXPECT_EQ(m_errors, 0);
}

TEST_F(ReaderTest, ClientSendingOneByteAtATimeIsReadWhole)
{
    // Names, values and line ends are split across reads here, so the parser has to keep its state
    // from one read to the next. The body cannot be complete at the announcement, so the wait
    // below can rely on readyRead.
    sendByteByByte("PUT /x?k=v HTTP/1.1\r\nContent-Length: 4\r\nX: y\r\n\r\nbody");
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_bodiesReady == 1; }));
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(request(0)->body()->data(), QByteArray("body"));
    EXPECT_EQ(request(0)->headers().headerValue(QStringLiteral("X")), QStringLiteral("y"));
}

TEST_F(ReaderTest, HeaderBlockOfExactlyTheLimitIsAcceptedAndOneMoreByteRefused)
{
    // The limit covers the header lines and the closing empty line but not the request line. The
    // fixed part is 7 bytes, so 32761 letters make 32768 and pass, while 32762 make 32769 and are
    // refused.
    const QByteArray line = "GET / HTTP/1.1\r\n";
    const QByteArray fixedPart = "X: \r\n\r\n";
    send(line + "X: " + QByteArray(32768 - int(fixedPart.size()), 'a') + "\r\n\r\n");
    ASSERT_TRUE(waitForRequests(1));
    send(line + "X: " + QByteArray(32768 - int(fixedPart.size()) + 1, 'a') + "\r\n\r\n");
    ASSERT_TRUE(waitForError());
    EXPECT_EQ(m_requests.size(), 1u);
}

TEST_F(ReaderTest, LineWithoutItsEndIsRefusedOnceItPassesTheLimit)
{
    // No line end ever comes, so the refusal must rest on the amount received; waiting for the end
    // would let the buffer grow without bound.
    send("GET /" + QByteArray(40000, 'a'));
    ASSERT_TRUE(waitForError());
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(ReaderTest, FailedRequestIsDeletedAndTheReaderStartsOver)
{
    send("BREW / HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitForError());
    send("GET /after HTTP/1.1\r\n\r\n");
    // waitForRequests would not do here: the error already counted ends its wait at once, and it
    // would return false before the second request arrives.
    ASSERT_TRUE(test_support::waitUntil([this]() { return m_requests.size() == 1; }));
    EXPECT_EQ(request(0)->path(), QStringLiteral("/after"));
}

struct RefusedCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* bytes;
};

class RefusedRequestTest : public HttpReaderFixture, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedRequestTest, IsNeverAnnounced)
{
    send(GetParam().bytes);
    ASSERT_TRUE(waitForError());
    // waitForError returns at the first error; an announcement made after it would be missed
    // without these extra turns.
    settle();
    EXPECT_TRUE(m_requests.empty());
}

// Two Content-Length headers are refused even when they agree, and Transfer-Encoding is refused on
// a GET too, although a GET's body of known length is merely dropped. TooLarge sends no body, so
// the number alone must cause the refusal. A misspelt length header must not pass as an unknown
// one, since its body would then be read as the next request.
INSTANTIATE_TEST_SUITE_P(Values, RefusedRequestTest,
    testing::Values(RefusedCase { "TwoSpacesInRequestLine", "GET  / HTTP/1.1\r\n\r\n" },
        RefusedCase { "EmptyLineFirst", "\r\nGET / HTTP/1.1\r\n\r\n" },
        RefusedCase { "UnknownMethod", "PROPFIND / HTTP/1.1\r\n\r\n" },
        RefusedCase { "HeaderWithoutColon", "GET / HTTP/1.1\r\nnocolon\r\n\r\n" },
        RefusedCase { "ChunkedPost",
            "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n" },
        RefusedCase {
            "TransferEncodingOnGet", "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n" },
        RefusedCase { "RepeatedContentLength",
            "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc" },
        RefusedCase { "ConflictingContentLength",
            "POST / HTTP/1.1\r\nContent-Length: 3\r\ncontent-length: 5\r\n\r\nabcde" },
        RefusedCase { "NegativeContentLength", "POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n" },
        RefusedCase { "SignedContentLength", "POST / HTTP/1.1\r\nContent-Length: +5\r\n\r\nabcde" },
        RefusedCase { "NonNumericContentLength", "POST / HTTP/1.1\r\nContent-Length: 5x\r\n\r\n" },
        RefusedCase { "SpaceBeforeColon", "POST / HTTP/1.1\r\nContent-Length : 5\r\n\r\nabcde" },
        RefusedCase { "SpaceInsideName", "POST / HTTP/1.1\r\nTransfer Encoding: chunked\r\n\r\n" },
        RefusedCase { "LeadingSpaceInName", "POST / HTTP/1.1\r\n Content-Length: 5\r\n\r\nabcde" },
        RefusedCase { "TooLarge", "POST / HTTP/1.1\r\nContent-Length: 209715201\r\n\r\n" },
        RefusedCase { "TypeWithoutLength", "POST / HTTP/1.1\r\nContent-Type: text/plain\r\n\r\n" }),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The announced size is only the client's word: nothing of it is allocated or counted. The
// memory grows with the bytes that arrive, however they are split, and the budget counts it.
TEST_F(ReaderTest, AnnouncedBodyIsChargedWithTheMemoryOfWhatArrivedOnly)
{
    using http_server_core_impl::HttpRequestRawBody;
    constexpr qint64 size = http_server_core_impl::HttpContentAbstractBodyReader::MaxBodySize;
    // Raises this reader's own bound, and below it the shared memory limit, so that neither
    // refuses the request before its memory is looked at.
    m_reader->setMaxBodySize(size);
    HttpServer::setBodyMemoryLimit(size);
    const qint64 inUseBefore = HttpServer::bodyMemoryInUse();
    send("POST / HTTP/1.1\r\nContent-Length: " + QByteArray::number(size) + "\r\n\r\n");
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_FALSE(request(0)->body()->isReadyRead());
    auto* raw = qobject_cast<HttpRequestRawBody*>(request(0)->body());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->reservedBytes(), 0);
    EXPECT_EQ(HttpServer::bodyMemoryInUse(), inUseBefore);

    // One growth step holds the first bytes; the next steps come as the bytes need them.
    const qint64 charges[][2] = { { 1, HttpRequestRawBody::MinGrowth },
        { HttpRequestRawBody::MinGrowth, HttpRequestRawBody::MinGrowth },
        { HttpRequestRawBody::MinGrowth + 1, HttpRequestRawBody::MinGrowth * 3 / 2 } };
    for (const auto& [received, charged] : charges) {
        // Sends only what this row still lacks: 1 byte, then MinGrowth - 1, then 1 more. That last
        // byte no longer fits the first step, so the charge rises to one and a half times
        // MinGrowth.
        send(QByteArray(received - raw->size(), 'a'));
        ASSERT_TRUE(test_support::waitUntil([&]() { return raw->size() == received; }));
        EXPECT_EQ(HttpServer::bodyMemoryInUse() - inUseBefore, charged) << received;
        EXPECT_LE(raw->reservedBytes(), charged) << received;
    }
    // The body goes with its request and must give its whole charge back.
    delete request(0);
    EXPECT_EQ(HttpServer::bodyMemoryInUse(), inUseBefore);
    // The limit is static and would otherwise stay in force for the tests that run after this one.
    HttpServer::setBodyMemoryLimit(HttpServer::DefaultBodyMemoryLimit);
}

TEST_F(ReaderTest, BodyPastTheReadersBoundIsRefused)
{
    const qint64 bound = m_reader->maxBodySize();
    EXPECT_EQ(bound, HttpServer::DefaultMaxBodySize);
    send("POST / HTTP/1.1\r\nContent-Length: " + QByteArray::number(bound) + "\r\n\r\n"
        + QByteArray(bound, 'a'));
    // Depending on how the bytes arrive, the body completes before or after the announcement. It
    // counts in just one of the two counters, so the sum covers both cases.
    ASSERT_TRUE(test_support::waitUntil(
        [this]() { return m_bodiesReady + m_bodiesReadyAtAnnounce == 1 || m_errors > 0; }));
    EXPECT_EQ(request(0)->body()->data().size(), bound);
    send("POST / HTTP/1.1\r\nContent-Length: " + QByteArray::number(bound + 1) + "\r\n\r\n");
    ASSERT_TRUE(waitForError());
    EXPECT_EQ(m_reader->refusalStatusCode(), 413);
    EXPECT_EQ(m_requests.size(), 1u);
}

TEST_F(ReaderTest, PausedReaderBeginsNoRequestAndBuffersAtMostItsBound)
{
    constexpr int kRequests = 2000;
    const QByteArray filler = "X-Filler: " + QByteArray(1000, 'f') + "\r\n";
    m_reader->setPaused(true);
    QByteArray bytes;
    for (int i = 0; i < kRequests; ++i) {
        // One request takes 1030 bytes plus the digits of its number, so 2000 of them make about 2
        // MB. The total must stay above the reader's bound, or the wait for a full buffer below
        // would fail.
        bytes += "GET /" + QByteArray::number(i) + " HTTP/1.1\r\n" + filler + "\r\n";
    }
    send(bytes);
    constexpr qint64 bound = http_server_core_impl::HttpRequestStreamReader::PausedReadBufferSize;
    ASSERT_TRUE(
        test_support::waitUntil([this]() { return m_serverSocket->bytesAvailable() >= bound; }));
    settle();
    EXPECT_LE(m_serverSocket->bytesAvailable(), bound);
    EXPECT_TRUE(m_requests.empty());

    // The client writes no new requests after this, so resuming has to begin with the bytes
    // already buffered and then let the rest in.
    m_reader->setPaused(false);
    ASSERT_TRUE(test_support::waitUntil(
        [this]() { return m_requests.size() == size_t(kRequests) || m_errors > 0; }, 60000));
    EXPECT_EQ(m_errors, 0);
    EXPECT_EQ(request(kRequests - 1)->path(), QStringLiteral("/1999"));
}

TEST(HttpRequestImplTest, PathIsTheTextBeforeTheFirstQuestionMark)
{
    // A number sign is an ordinary character of the path; only the question mark ends it.
    EXPECT_EQ(http_server_core_impl::HttpRequestImpl::toPath(QStringLiteral("/a/b#f?x")),
        QStringLiteral("/a/b#f"));
    EXPECT_EQ(
        http_server_core_impl::HttpRequestImpl::toQuery(QStringLiteral("/p?a=1?b=2")).size(), 1);
}

} // namespace
