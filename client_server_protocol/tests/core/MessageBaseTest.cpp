/*
 * Checks what requests and responses have in common: the null state, the request id, the log text,
 * the error carried by a response, and the hash made from a session id. PingRequest and
 * PingResponse are small concrete messages that give the tests something to construct.
 * ResponseError is tested on its own first, since its bytes and its text are embedded in those of
 * a response. The request id counter is shared by the whole process, so the tests that draw from
 * it depend on no one else drawing ids at the same moment.
 */
#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace client_server_protocol;

namespace {

class PingRequest : public Request
{
public:
    // Without an id the message is null and reports request id 0; the constructor below makes a
    // real one.
    PingRequest()
        : Request(NetworkMessageType::TcpPingRequest)
    { }
    explicit PingRequest(int requestId)
        : Request(NetworkMessageType::TcpPingRequest, requestId)
    { }
    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt32(requestId());
        return args;
    }
};

class PingResponse : public Response
{
public:
    PingResponse()
        : Response(NetworkMessageType::TcpPingResponse)
    { }
    PingResponse(int requestId, const ResponseError& error)
        : Response(NetworkMessageType::TcpPingResponse, requestId, error)
    { }
    // The error travels as a nested ByteArray. Without an error that element is empty but still
    // there, so the list has two elements either way.
    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt32(requestId());
        args.appendByteArray(error().toByteArray());
        return args;
    }
};

} // namespace

// The code alone decides whether there is an error. A text that comes with code 0 can be read back
// but is lost when the object is written again, because code 0 is written as no bytes.
TEST(ResponseErrorTest, NoErrorIsWrittenAsEmptyBytesWhateverTheText)
{
    EXPECT_FALSE(ResponseError().hasError());
    EXPECT_TRUE(ResponseError().toByteArray().isEmpty());

    // Code 0 with a text only arrives from the wire, which keeps the code as it came.
    ArgList args;
    args.appendInt8(0);
    args.appendString(QStringLiteral("ignored"));
    const ResponseError codeZeroWithText = ResponseError::fromByteArray(args.data());
    EXPECT_EQ(codeZeroWithText.errorText(), QStringLiteral("ignored"));
    EXPECT_FALSE(codeZeroWithText.hasError());
    EXPECT_TRUE(codeZeroWithText.toByteArray().isEmpty());
}

TEST(ResponseErrorTest, ErrorIsWrittenAsCodeAndTextAndReadsBack)
{
    // An error made from a text alone gets code 1.
    const ResponseError error(QStringLiteral("Access denied"));
    EXPECT_TRUE(error.hasError());
    EXPECT_EQ(error.errorCode(), 1);
    // Int8 1, then String of 13 bytes.
    EXPECT_EQ(error.toByteArray().toHex(),
        QByteArray("0201") + "1a0d000000" + QByteArray("Access denied").toHex());
    test_support::LogCapture log;
    const ResponseError read = ResponseError::fromByteArray(error.toByteArray());
    EXPECT_EQ(read.errorCode(), 1);
    EXPECT_EQ(read.errorText(), QStringLiteral("Access denied"));
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(ResponseErrorTest, CodeFromTheWireIsKeptUnchanged)
{
    ArgList args;
    // A negative code counts as an error too, so hasError must test for a code other than 0, not
    // for one above 0.
    args.appendInt8(-7);
    args.appendString(QStringLiteral("odd"));
    args.appendInt32(99); // further elements are ignored
    const ResponseError read = ResponseError::fromByteArray(args.data());
    EXPECT_EQ(read.errorCode(), -7);
    EXPECT_TRUE(read.hasError());
    EXPECT_EQ(read.errorText(), QStringLiteral("odd"));
}

// Input that cannot be read ends as "no error", so the log is the only sign that something was
// wrong. Each case has its own scope and LogCapture, which keeps the lines of one case out of the
// next.
TEST(ResponseErrorTest, UnreadableBytesLogAndGiveNoError)
{
    {
        test_support::LogCapture log;
        const ResponseError read = ResponseError::fromByteArray(QByteArray::fromHex("ff00"));
        EXPECT_FALSE(read.hasError());
        EXPECT_EQ(log.texts(QtCriticalMsg),
            QStringList { QStringLiteral("Invalid serializedResponseError") });
    }
    {
        ArgList args;
        // The code is sent as Int32 instead of Int8. The bytes form a valid list, so the failure
        // comes from the reader and gives another message than the case above.
        args.appendInt32(1);
        args.appendString(QStringLiteral("x"));
        test_support::LogCapture log;
        const ResponseError read = ResponseError::fromByteArray(args.data());
        EXPECT_FALSE(read.hasError());
        EXPECT_TRUE(read.errorText().isEmpty());
        const QStringList criticals = log.texts(QtCriticalMsg);
        ASSERT_EQ(criticals.size(), 1);
        // Only the start, the end and the reason are compared, which leaves the reader's dump in
        // between free to change.
        EXPECT_TRUE(criticals.first().startsWith(QStringLiteral("\"Wrong args; it=ArgReader[")))
            << criticals.first().toStdString();
        EXPECT_TRUE(criticals.first().endsWith(QStringLiteral("]\"")));
        EXPECT_TRUE(criticals.first().contains(QStringLiteral("Cannot read qint8 by index 0")));
    }
    {
        test_support::LogCapture log;
        // Empty bytes are the regular form of "no error", so they must not be logged.
        EXPECT_FALSE(ResponseError::fromByteArray(QByteArray()).hasError());
        EXPECT_TRUE(log.texts().isEmpty());
    }
}

TEST(ResponseErrorTest, LogText)
{
    EXPECT_EQ(ResponseError(QStringLiteral("Access denied")).toString(),
        QStringLiteral("ResponseError[m_errorCode=1, m_errorText=Access denied]"));
    EXPECT_EQ(
        ResponseError().toString(), QStringLiteral("ResponseError[m_errorCode=0, m_errorText=]"));
}

TEST(MessageBaseTest, RequestFieldsAndLogText)
{
    const PingRequest null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.requestId(), 0);
    EXPECT_TRUE(null.isRequest());
    EXPECT_FALSE(null.isResponse());
    EXPECT_EQ(null.type(), NetworkMessageType::TcpPingRequest);
    // The qualified call bypasses virtual dispatch and runs the text of the base class, even if a
    // subclass has its own toString.
    EXPECT_EQ(null.Request::toString(), QStringLiteral("Request[Null]"));

    const PingRequest request(7);
    EXPECT_FALSE(request.isNull());
    EXPECT_EQ(request.requestId(), 7);
    EXPECT_EQ(request.Request::toString(), QStringLiteral("Request[m_requestId=7]"));
}

TEST(MessageBaseTest, ResponseFieldsCopyAndLogText)
{
    const PingResponse null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isResponse());
    EXPECT_FALSE(null.isRequest());
    EXPECT_EQ(null.requestId(), 0);
    EXPECT_FALSE(null.error().hasError());
    EXPECT_EQ(null.Response::toString(), QStringLiteral("Response[Null]"));

    const PingResponse response(7, ResponseError(QStringLiteral("Access denied")));
    EXPECT_EQ(response.Response::toString(),
        QStringLiteral("Response[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
                       "m_errorText=Access denied]]"));
    // A copy has to carry over the base class state as well: null flag, type, id and error.
    const PingResponse copy(response);
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(copy.type(), NetworkMessageType::TcpPingResponse);
    EXPECT_EQ(copy.requestId(), 7);
    EXPECT_EQ(copy.error(), response.error());

    const PingResponse noError(5, ResponseError());
    EXPECT_EQ(noError.Response::toString(),
        QStringLiteral(
            "Response[m_requestId=5, m_error=ResponseError[m_errorCode=0, m_errorText=]]"));
}

TEST(MessageBaseTest, RequestIdsCountUpByOne)
{
    // The first id depends on what was drawn earlier in the process, so only the distance from it
    // is checked.
    const int first = Request::nextRequestId();
    EXPECT_EQ(Request::nextRequestId(), first + 1);
    EXPECT_EQ(Request::nextRequestId(), first + 2);
}

TEST(MessageBaseTest, RequestIdWrapsAfterTheLargestInt)
{
    // Draws the whole positive range; a few seconds of uncontended atomic adds.
    int id = Request::nextRequestId();
    // The loop ends only on the exact value 2147483647, so it relies on ids rising by one without
    // gaps. Afterwards the counter stays in the negative range for whatever runs next in this
    // process.
    while (id != 2147483647) {
        id = Request::nextRequestId();
    }
    // The id after 2147483647 is -2147483648. It is written as a subtraction because 2147483648
    // does not fit an int, so the minus sign would be applied to a wider type.
    EXPECT_EQ(Request::nextRequestId(), -2147483647 - 1);
    EXPECT_EQ(Request::nextRequestId(), -2147483647);
}

TEST(MessageBaseTest, UserSessionIdHashIsTheFirst16BytesOfSha1)
{
    const QByteArray sessionId(32, '\x5a');
    // A SHA-1 digest has 20 bytes; the last 4 are cut off. The input length does not matter, as
    // the three-byte "abc" below shows.
    const QByteArray hash = NetworkMessage::userSessionIdHash(sessionId);
    EXPECT_EQ(hash.size(), 16);
    EXPECT_EQ(hash, QCryptographicHash::hash(sessionId, QCryptographicHash::Sha1).left(16));
    // SHA-1 of "abc" is a9993e364706816aba3e25717850c26c9cd0d89d.
    EXPECT_EQ(NetworkMessage::userSessionIdHash("abc").toHex(),
        QByteArray("a9993e364706816aba3e25717850c26c"));
}
