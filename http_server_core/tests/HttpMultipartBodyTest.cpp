/*
 * Tests how multipart form bodies are read, by sending raw request bytes through the fixture's
 * client and inspecting the parts that come out. Small helpers build the request from its parts,
 * and partData reads one part back through its device. The cases run from correct bodies, split at
 * awkward places or very large, through the lifetime of the part files, to malformed bodies and
 * bodies over the limits, which must raise an error without a body ever becoming ready.
 */
#include "http_server_core/tests/HttpReaderFixture.h"

#include "http_server_core/src/HttpMultipartPartDevice.h"
#include "http_server_core/src/HttpServer.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

namespace {

const QByteArray boundary = "----b0und";

// The boundary in the header is a separate argument, so that a test can make it differ from the
// one body() writes. The length can likewise be announced before the body exists.
QByteArray multipartHead(qint64 contentLength, const QByteArray& contentTypeBoundary = boundary)
{
    return "POST /upload HTTP/1.1\r\nContent-Type: multipart/form-data; boundary="
        + contentTypeBoundary + "\r\nContent-Length: " + QByteArray::number(contentLength)
        + "\r\n\r\n";
}

// A multipart request framed by its Content-Length, as the server requires.
QByteArray multipartRequest(
    const QByteArray& bodyBytes, const QByteArray& contentTypeBoundary = boundary)
{
    return multipartHead(bodyBytes.size(), contentTypeBoundary) + bodyBytes;
}

QByteArray part(const QByteArray& disposition, const QByteArray& data)
{
    return "Content-Disposition: " + disposition + "\r\n\r\n" + data;
}

// Joins the parts with delimiters. Two parts P and Q give the opening line, P, a line end and
// delimiter, Q, and a line end and delimiter closed by two more dashes. As the boundary itself
// starts with four dashes, each delimiter line starts with six.
QByteArray body(const QList<QByteArray>& parts)
{
    QByteArray bytes = "--" + boundary + "\r\n";
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bytes += parts.at(i);
        bytes += "\r\n--" + boundary + (i + 1 == parts.size() ? "--\r\n" : "\r\n");
    }
    return bytes;
}

QByteArray partData(HttpRequestBody* requestBody, int index)
{
    std::unique_ptr<HttpMultipartPartDevice> device(requestBody->multipartDevice(index));
    if (!device || !device->open(QIODevice::ReadOnly)) {
        // A marker and not an empty array, so that a missing part cannot pass for an empty one.
        return "<none>";
    }
    return device->readAll();
}

class MultipartTest : public HttpReaderFixture
{
protected:
    void SetUp() override
    {
        // The fixture's own set-up has to come first, as the next statement uses m_reader.
        HttpReaderFixture::SetUp();
        // The reader of a route that takes uploads: the body's own bounds are what is tested.
        m_reader->setMaxBodySize(HttpServer::DefaultTemporaryFileBytesLimit);
    }
    bool waitForBody()
    {
        // A body may be complete when its request is announced or become so later; the fixture
        // counts the two separately and either will do. The wait also ends on an error, so a
        // refused request fails at once and not by timeout.
        const auto complete = [this]() { return m_bodiesReady + m_bodiesReadyAtAnnounce > 0; };
        return test_support::waitUntil([this, &complete]() { return complete() || m_errors > 0; })
            && complete();
    }
};

TEST_F(MultipartTest, TwoPartsArriveWithoutTheLineEndBeforeEachDelimiter)
{
    send(multipartRequest(body({ part("form-data; name=\"text\"", "hello"),
             "Content-Disposition: form-data; name=\"file\"; filename=\"a.txt\"\r\nContent-Type: "
             "text/plain\r\n\r\n"
             "line1\r\nline2\r\n" }))
        + "GET /next HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(waitForBody());
    HttpRequestBody* b = request(0)->body();
    EXPECT_TRUE(b->isReadyRead());
    EXPECT_TRUE(b->data().isEmpty());
    EXPECT_EQ(partData(b, 0), QByteArray("hello"));
    // The part's own final line end is kept; only the one that belongs to the delimiter is
    // removed.
    EXPECT_EQ(partData(b, 1), QByteArray("line1\r\nline2\r\n"));
    // An index past the end or below zero gives null.
    EXPECT_EQ(b->multipartDevice(2), nullptr);
    EXPECT_EQ(b->multipartDevice(-1), nullptr);
    std::unique_ptr<HttpMultipartPartDevice> device(b->multipartDevice(1));
    EXPECT_EQ(device->params().value(QStringLiteral("name"), QString()), QStringLiteral("file"));
    EXPECT_EQ(
        device->params().value(QStringLiteral("filename"), QString()), QStringLiteral("a.txt"));
    EXPECT_EQ(device->headers().contentType(), QStringLiteral("text/plain"));
    // The bytes after the close delimiter are the next request.
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(request(1)->path(), QStringLiteral("/next"));
}

TEST_F(MultipartTest, DelimiterLookalikesLoneCarriageReturnsAndEmptyPartsAreData)
{
    // Each piece starts like a delimiter and then breaks off. The last carriage return stands
    // directly before the real delimiter's own line end, so the reader sees two in a row and must
    // keep the first as data while matching from the second.
    const QByteArray tricky = "a\rb\r\n--" + boundary.left(5) + "x\r\n-\r\n--" + "\r";
    send(multipartRequest(
        body({ part("form-data; name=a", tricky), part("form-data; name=e", "") })));
    ASSERT_TRUE(waitForBody());
    EXPECT_EQ(partData(request(0)->body(), 0), tricky);
    EXPECT_EQ(partData(request(0)->body(), 1), QByteArray());
}

TEST_F(MultipartTest, PartsAreHiddenUntilTheCloseDelimiterArrives)
{
    const QByteArray all = multipartRequest(
        body({ part("form-data; name=a", "1"), part("form-data; name=b", "2") }));
    // The cut falls inside the closing boundary: the first piece ends in "----b0" and the second
    // begins with "und--". Both parts' data has arrived by then, yet neither may be visible.
    const qsizetype cut = all.lastIndexOf("--\r\n") - 3;
    send(all.left(cut));
    ASSERT_TRUE(waitForRequests(1));
    settle();
    EXPECT_FALSE(request(0)->body()->isReadyRead());
    EXPECT_EQ(request(0)->body()->multipartDevice(0), nullptr);
    send(all.mid(cut));
    ASSERT_TRUE(waitForBody());
    EXPECT_EQ(partData(request(0)->body(), 1), QByteArray("2"));
}

TEST_F(MultipartTest, ClientSendingOneByteAtATimeSplitsEveryDelimiter)
{
    // The data holds a line end and five dashes, one short of the six that open a real delimiter,
    // so a partial match has to be given back as data even when it arrives over many reads.
    const QByteArray data = "x\r\n--" + boundary.left(3) + "\r\n\r\ny";
    sendByteByByte(multipartRequest(
        body({ part("form-data; name=a", data), part("form-data; name=b", "z") })));
    ASSERT_TRUE(waitForBody());
    EXPECT_EQ(partData(request(0)->body(), 0), data);
    EXPECT_EQ(partData(request(0)->body(), 1), QByteArray("z"));
}

TEST_F(MultipartTest, LargePartIsWrittenCompletelyAndInOrder)
{
    QByteArray big(2 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The fixed seed makes the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char& c : big) {
        c = static_cast<char>(generator.bounded(256));
    }
    const QByteArray all = multipartRequest(body({ part("form-data; name=f; filename=big", big) }));
    // The piece size is no round number, so the edges between sends drift across the data.
    for (qsizetype at = 0; at < all.size(); at += 70001) {
        send(all.mid(at, 70001));
    }
    ASSERT_TRUE(test_support::waitUntil(
        [this]() { return m_bodiesReady + m_bodiesReadyAtAnnounce > 0 || m_errors > 0; }, 20000));
    ASSERT_EQ(m_errors, 0);
    // Compared inside EXPECT_TRUE, which keeps a mismatch from printing two megabytes of binary
    // data.
    EXPECT_TRUE(partData(request(0)->body(), 0) == big);
}

TEST_F(MultipartTest, FiftyMegabyteUploadStreamsThroughBoundedBuffers)
{
    constexpr qint64 total = 50LL * 1024 * 1024;
    constexpr qint64 chunkSize = 256 * 1024;
    const QByteArray opening
        = "--" + boundary + "\r\n" + "Content-Disposition: form-data; name=f; filename=big\r\n\r\n";
    const QByteArray closing = "\r\n--" + boundary + "--\r\n";
    // The full length is announced before the data exists: framing plus 52428800 bytes, which
    // follow as 200 chunks of 262144.
    send(multipartHead(opening.size() + total + closing.size()) + opening);
    // Hashing as it goes lets the test compare the whole upload at the end without keeping 50 MB
    // in memory.
    QCryptographicHash sent(QCryptographicHash::Sha256);
    QRandomGenerator generator(11);
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    qint64 largestBuffered = 0;
    for (qint64 at = 0; at < total; at += chunkSize) {
        for (char& c : chunk) {
            c = static_cast<char>(generator.bounded(256));
        }
        sent.addData(chunk);
        send(chunk);
        // Keep the client's own buffer small too, so the test measures the server side.
        ASSERT_TRUE(test_support::waitUntil([this, &largestBuffered]() {
            // Sampled inside the wait, as the server's buffer fills and drains while the event
            // loop runs.
            largestBuffered = qMax(largestBuffered, m_serverSocket->bytesAvailable());
            return m_client.bytesToWrite() < chunkSize || m_errors > 0;
        }));
        ASSERT_EQ(m_errors, 0);
    }
    send(closing);
    ASSERT_TRUE(waitForBody());
    EXPECT_EQ(m_serverSocket->readBufferSize(), 1024 * 1024);
    EXPECT_LE(largestBuffered, 1024 * 1024);

    std::unique_ptr<HttpMultipartPartDevice> device(request(0)->body()->multipartDevice(0));
    ASSERT_TRUE(device->open(QIODevice::ReadOnly));
    EXPECT_EQ(device->size(), total);
    QCryptographicHash received(QCryptographicHash::Sha256);
    ASSERT_TRUE(received.addData(device.get()));
    EXPECT_EQ(received.result(), sent.result());
}

TEST_F(MultipartTest, PartFilesLiveWhileTheBodyOrADeviceHoldsThem)
{
    send(multipartRequest(body({ part("form-data; name=a", "keep") })));
    ASSERT_TRUE(waitForBody());
    // Held as a raw pointer because the order of the deletions is what is tested. The file must
    // outlast the first device, since the body still holds it, then outlast the request, since the
    // second device does, and vanish with that last holder.
    auto* device = request(0)->body()->multipartDevice(0);
    const QString path = device->fileName();
    EXPECT_TRUE(QFile::exists(path));
    delete device;
    EXPECT_TRUE(QFile::exists(path));
    device = request(0)->body()->multipartDevice(0);
    delete request(0);
    EXPECT_TRUE(QFile::exists(path));
    delete device;
    EXPECT_FALSE(QFile::exists(path));
}

// One body that must be refused; `name` becomes the suffix of the generated test's name.
struct MalformedCase
{
    const char* name;
    QByteArray contentTypeBoundary;
    QByteArray bodyBytes;
};

class MalformedMultipartTest : public MultipartTest,
                               public testing::WithParamInterface<MalformedCase>
{
};

TEST_P(MalformedMultipartTest, IsRefused)
{
    send(multipartRequest(GetParam().bodyBytes, GetParam().contentTypeBoundary));
    ASSERT_TRUE(waitForError());
    // An error alone is not enough: the body must not have been reported as ready either.
    EXPECT_EQ(m_bodiesReady + m_bodiesReadyAtAnnounce, 0);
}

// Each case breaks one rule. The quoted one names the boundary in quotes while the body uses it
// bare, the junk one has two blanks where the closing dashes or a line end belong, and the
// overlong one is 40000 dashes with no line end at all.
INSTANTIATE_TEST_SUITE_P(Values, MalformedMultipartTest,
    testing::Values(MalformedCase { "NoLeadingDashes", boundary,
                        boundary + "\r\n" + part("a=b", "x") + "\r\n--" + boundary + "--\r\n" },
        MalformedCase { "Preamble", boundary, "preamble\r\n" + body({ part("a=b", "x") }) },
        MalformedCase {
            "QuotedBoundaryUsedUnquoted", "\"" + boundary + "\"", body({ part("a=b", "x") }) },
        MalformedCase { "PartHeaderWithoutColon", boundary,
            "--" + boundary + "\r\nnocolon\r\n\r\nx\r\n--" + boundary + "--\r\n" },
        MalformedCase { "DelimiterFollowedByJunk", boundary,
            "--" + boundary + "\r\na: b\r\n\r\nx\r\n--" + boundary + "  \r\n" },
        MalformedCase { "OverlongOpeningLine", boundary, QByteArray(40000, '-') }),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// The limits are set through a static function and so outlast the test that changed them; TearDown
// puts the defaults back so that later tests do not run under them.
class MultipartLimitsTest : public MultipartTest
{
protected:
    void TearDown() override
    {
        http_server_core_impl::HttpContentMultipartFormBodyReader::setLimits(
            http_server_core_impl::HttpContentMultipartFormBodyReader::DefaultMaxParts,
            http_server_core_impl::HttpContentMultipartFormBodyReader::DefaultMaxTotalBytes);
        MultipartTest::TearDown();
    }
};

TEST_F(MultipartLimitsTest, TooManyPartsAreRefused)
{
    // Three parts meet a limit of two, while the 1000 bytes are far from used up, so the part
    // count alone causes the refusal.
    http_server_core_impl::HttpContentMultipartFormBodyReader::setLimits(2, 1000);
    send(multipartRequest(body({ part("a=b", "1"), part("a=b", "2"), part("a=b", "3") })));
    ASSERT_TRUE(waitForError());
    EXPECT_EQ(m_bodiesReady + m_bodiesReadyAtAnnounce, 0);
}

TEST_F(MultipartLimitsTest, TooManyBytesAreRefused)
{
    // Each part's three bytes would fit into five; their sum of six does not, so the limit is
    // shown to apply to the total.
    http_server_core_impl::HttpContentMultipartFormBodyReader::setLimits(10, 5);
    send(multipartRequest(body({ part("a=b", "123"), part("a=b", "456") })));
    ASSERT_TRUE(waitForError());
    EXPECT_EQ(m_bodiesReady + m_bodiesReadyAtAnnounce, 0);
}

TEST_F(MultipartLimitsTest, BodyWithinTheLimitsPasses)
{
    // Exactly at both limits: two parts, and 3 + 3 = 6 bytes. It shows that reaching a limit is
    // allowed and that only part data is counted, as the part headers alone are longer than six
    // bytes.
    http_server_core_impl::HttpContentMultipartFormBodyReader::setLimits(2, 6);
    send(multipartRequest(body({ part("a=b", "123"), part("a=b", "456") })));
    ASSERT_TRUE(waitForBody());
}

} // namespace
