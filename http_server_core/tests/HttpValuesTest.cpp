/*
 * Pins the exact behaviour of the HTTP value types: header lists, cookies, request parameters,
 * methods and status codes. The tests build values in memory and compare lookups and text forms
 * with literal expectations, so wire output, log output and case rules are fixed to the character.
 * Two table-driven suites push Content-Length and Content-Type texts through HttpHeaders. Where
 * bad input must be reported, a LogCapture is created before the calls and its counts are checked
 * after them.
 */
#include "http_server_core/src/HttpCookie.h"
#include "http_server_core/src/HttpCookieList.h"
#include "http_server_core/src/HttpHeaders.h"
#include "http_server_core/src/HttpRequestMethod.h"
#include "http_server_core/src/HttpRequestParams.h"
#include "http_server_core/src/HttpResponseStatusCode.h"
#include "test_support/src/LogCapture.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

TEST(HttpHeadersTest, LookupIsCaseInsensitiveAndAppendReplacesAtTheEnd)
{
    HttpHeaders headers;
    headers.append(QStringLiteral("Content-Type"), QStringLiteral("text/plain"));
    headers.append(QStringLiteral("X-Other"), QStringLiteral("1"));
    EXPECT_EQ(headers.headerValue(QStringLiteral("content-type")), QStringLiteral("text/plain"));
    // A missing header is told apart by a null string, not merely an empty one.
    EXPECT_TRUE(headers.headerValue(QStringLiteral("missing")).isNull());

    // Appending a name that exists in another case drops the old entry and adds the new one last.
    // X-Other therefore moves to index 0, and the new spelling of the name is the one kept.
    headers.append(QStringLiteral("CONTENT-TYPE"), QStringLiteral("text/html"));
    ASSERT_EQ(headers.all().size(), 2);
    EXPECT_EQ(headers.all().at(0).name(), QStringLiteral("X-Other"));
    EXPECT_EQ(headers.all().at(1).name(), QStringLiteral("CONTENT-TYPE"));
    EXPECT_EQ(headers.contentType(), QStringLiteral("text/html"));
}

TEST(HttpHeadersTest, AppendWithoutRewriteKeepsRepeatedHeadersOnTheWire)
{
    HttpHeaders headers;
    // Plain append would leave just the second cookie here, so names that may repeat on the wire
    // need this call.
    headers.appendWithoutRewrite(QStringLiteral("Set-Cookie"), QStringLiteral("a=1;"));
    headers.appendWithoutRewrite(QStringLiteral("Set-Cookie"), QStringLiteral("b=2;"));
    EXPECT_EQ(headers.toByteArray(), QByteArray("Set-Cookie: a=1;\r\nSet-Cookie: b=2;\r\n"));
    EXPECT_EQ(headers.count(QStringLiteral("set-cookie")), 2);
    // One remove, in a third spelling, has to take out both entries.
    headers.remove(QStringLiteral("SET-COOKIE"));
    EXPECT_TRUE(headers.all().isEmpty());
    EXPECT_TRUE(headers.toByteArray().isEmpty());
}

TEST(HttpHeadersTest, FromByteArraySkipsBadLinesAndKeepsTheLastOfRepeatedNames)
{
    test_support::LogCapture log;
    // The input mixes three cases: a line without a colon, an empty line, and a second A that
    // replaces the first. The spaces around x must be trimmed.
    const HttpHeaders headers
        = HttpHeaders::fromByteArray("A: 1\r\nbad line\r\n\r\nA: 2\r\nB:  x \r\n");
    ASSERT_EQ(headers.all().size(), 2);
    EXPECT_EQ(headers.all().at(0).name(), QStringLiteral("A"));
    EXPECT_EQ(headers.all().at(0).value(), QStringLiteral("2"));
    EXPECT_EQ(headers.all().at(1).value(), QStringLiteral("x"));
    // A count of one shows that the line without a colon is reported and the empty line is passed
    // over without this message.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong http header line:")), 1);
}

struct ContentLengthCase
{
    const char* name;
    // Null and "" are separate cases: the first adds no header at all, the second adds one with an
    // empty value.
    const char* value; // nullptr: header absent
    qint64 expected;
};

class ContentLengthTest : public testing::TestWithParam<ContentLengthCase>
{
};

TEST_P(ContentLengthTest, ParsesOrGivesMinusOne)
{
    HttpHeaders headers;
    if (GetParam().value) {
        headers.append(QStringLiteral("Content-Length"), QString::fromLatin1(GetParam().value));
    }
    // The result -1 covers absent, empty and non-numeric values alike, but a parsed negative comes
    // through unchanged: "-7" gives -7. A caller that tests for -1 alone does not catch it.
    EXPECT_EQ(headers.contentLength(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ContentLengthTest,
    testing::Values(ContentLengthCase { "Absent", nullptr, -1 },
        ContentLengthCase { "Letters", "abc", -1 }, ContentLengthCase { "Empty", "", -1 },
        ContentLengthCase { "Number", "42", 42 }, ContentLengthCase { "Negative", "-7", -7 }),
    [](const testing::TestParamInfo<ContentLengthCase>& info) { return info.param.name; });

struct BoundaryCase
{
    const char* name;
    const char* contentType;
    bool isMultipart;
    // Compared when isMultipart is true; otherwise the boundary must be null and this field is not
    // read.
    const char* boundary;
};

class MultipartBoundaryTest : public testing::TestWithParam<BoundaryCase>
{
};

// The boundary is cut at the first equals sign with no parsing of parameters. Quotes stay in the
// result, and "charset=utf-8; boundary=b" yields "utf-8; boundary=b".
TEST_P(MultipartBoundaryTest, TakesEverythingAfterTheFirstEquals)
{
    HttpHeaders headers;
    headers.append(QStringLiteral("Content-Type"), QString::fromLatin1(GetParam().contentType));
    // A multipart type without an equals sign does not count as multipart, as the NoSemicolon and
    // NoEquals rows show.
    EXPECT_EQ(headers.isMultipart(), GetParam().isMultipart);
    if (GetParam().isMultipart) {
        EXPECT_EQ(headers.multipartBoundary(), QByteArray(GetParam().boundary));
        // QByteArray compares null and empty as equal, so the check above cannot tell them apart.
        // For "boundary=" the result must be empty yet not null.
        EXPECT_FALSE(headers.multipartBoundary().isNull());
    } else {
        EXPECT_TRUE(headers.multipartBoundary().isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Values, MultipartBoundaryTest,
    testing::Values(
        BoundaryCase { "MixedCase", "Multipart/Form-Data; boundary=----x", true, "----x" },
        BoundaryCase { "NoSemicolon", "multipart/form-data", false, "" },
        BoundaryCase { "NoEquals", "multipart/form-data;", false, "" },
        BoundaryCase { "EmptyBoundary", "multipart/form-data; boundary=", true, "" },
        BoundaryCase { "Quoted", "multipart/form-data; boundary=\"q\"", true, "\"q\"" },
        BoundaryCase { "CharsetFirst", "multipart/form-data; charset=utf-8; boundary=b", true,
            "utf-8; boundary=b" },
        BoundaryCase { "OtherType", "text/plain; boundary=b", false, "" }),
    [](const testing::TestParamInfo<BoundaryCase>& info) { return info.param.name; });

TEST(HttpHeadersTest, LogFormMasksCredentialsButKeepsOtherValues)
{
    HttpHeaders headers;
    // The lower-case name checks that masking ignores case while the log text keeps the name as it
    // was given.
    headers.append(QStringLiteral("authorization"), QStringLiteral("Bearer secret-token"));
    headers.append(QStringLiteral("Cookie"), QStringLiteral("SessionId=secret-session"));
    headers.append(QStringLiteral("Set-Cookie"), QStringLiteral("SessionId=secret-set;"));
    headers.append(QStringLiteral("Host"), QStringLiteral("example.test"));
    const QString text = headers.toString();
    // All three credential values contain "secret", so this single check would catch a leak from
    // any of them.
    EXPECT_FALSE(text.contains(QStringLiteral("secret")));
    EXPECT_EQ(text,
        QStringLiteral("HttpHeaders[HttpHeader[authorization: ***], HttpHeader[Cookie: ***], "
                       "HttpHeader[Set-Cookie: ***], HttpHeader[Host: example.test]]"));
    EXPECT_EQ(HttpHeader().toString(), QStringLiteral("HttpHeader[Null]"));
}

TEST(HttpHeadersTest, HeadersWithLineBreaksOrNulAreUnsafeForTheWire)
{
    // A space is accepted in a value but not in a name, as the "X Y" case below shows.
    EXPECT_FALSE(HttpHeader(QStringLiteral("Location"), QStringLiteral("/a b")).isUnsafeForWire());
    EXPECT_TRUE(HttpHeader(QStringLiteral("Location"), QStringLiteral("/a\r\nSet-Cookie: x=1"))
                    .isUnsafeForWire());
    EXPECT_TRUE(HttpHeader(QStringLiteral("Location"), QStringLiteral("/a\nb")).isUnsafeForWire());
    // Built from a QChar so that the string holds one NUL character instead of ending up empty.
    EXPECT_TRUE(HttpHeader(QStringLiteral("Location"), QString(QChar(u'\0'))).isUnsafeForWire());
    EXPECT_TRUE(HttpHeader(QStringLiteral("X\r\nY"), QStringLiteral("1")).isUnsafeForWire());
    EXPECT_TRUE(HttpHeader(QStringLiteral("X Y"), QStringLiteral("1")).isUnsafeForWire());
    HttpHeaders headers;
    headers.append(QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(headers.hasUnsafeHeader());
    // One bad header is enough to mark the whole list, even with a good one before it.
    headers.append(QStringLiteral("B"), QStringLiteral("1\r\n"));
    EXPECT_TRUE(headers.hasUnsafeHeader());
}

TEST(HttpCookieTest, SetCookieTextFollowsTheFixedOrder)
{
    HttpCookie cookie(QStringLiteral("SessionId"), QStringLiteral("abc"));
    cookie.setPath(QStringLiteral("/"));
    // SameSite is set before Secure and HttpOnly but must be written after them: the output order
    // does not depend on the order of the setter calls.
    cookie.setSameSite(QStringLiteral("Strict"));
    cookie.setSecure(true);
    cookie.setHttpOnly(true);
    EXPECT_EQ(
        cookie.toString(), QStringLiteral("SessionId=abc;Path=/;Secure;HttpOnly;SameSite=Strict;"));

    HttpCookie full(QStringLiteral("n"), QStringLiteral("v"));
    full.setExpires(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), QTimeZone::utc()));
    full.setDomain(QStringLiteral("d.test"));
    // A negative age is written out as it is, while 0 means that the attribute is left out, as the
    // second half of this test checks.
    full.setMaxAge(-1);
    EXPECT_EQ(full.toString(),
        QStringLiteral("n=v;Expires=Tue, 05 Mar 2024 07:08:09 GMT;Domain=d.test;Max-Age=-1;"));
    full.setMaxAge(0);
    EXPECT_FALSE(full.toString().contains(QStringLiteral("Max-Age")));
    EXPECT_TRUE(HttpCookie().toString().isEmpty());
}

TEST(HttpCookieTest, ListFindsExactNamesAndMasksValuesInItsLogForm)
{
    HttpCookieList cookies;
    cookies.append(HttpCookie(QStringLiteral("SessionId"), QStringLiteral("top-secret")));
    cookies.append(HttpCookie(QStringLiteral("b"), QStringLiteral("2")));
    EXPECT_EQ(cookies.findHttpCookieByName(QStringLiteral("SessionId")).value(),
        QStringLiteral("top-secret"));
    // Cookie names are matched by exact case, unlike header names.
    EXPECT_TRUE(cookies.findHttpCookieByName(QStringLiteral("sessionid")).isNull());
    EXPECT_EQ(cookies.toString(), QStringLiteral("HttpCookieList[SessionId=***;, b=***;]"));
}

TEST(HttpRequestParamsTest, TypedReadsFailWithoutTouchingTheOutput)
{
    HttpRequestParams params;
    // 2147483648 is 2^31, one more than a 32-bit int can hold, so the int read must fail while the
    // qint64 read succeeds.
    params.append(HttpRequestParam(QStringLiteral("big"), QStringLiteral("2147483648")));
    params.append(HttpRequestParam(QStringLiteral("n"), QStringLiteral("-5")));
    params.append(HttpRequestParam(QStringLiteral("n"), QStringLiteral("7")));
    // The starting value 3 is a marker: it must survive the failed read.
    int i = 3;
    EXPECT_FALSE(params.value(QStringLiteral("big"), &i));
    EXPECT_EQ(i, 3);
    qint64 l = 0;
    EXPECT_TRUE(params.value(QStringLiteral("big"), &l));
    EXPECT_EQ(l, Q_INT64_C(2147483648));
    // With a repeated name the first entry wins, so -5 is read and not 7.
    EXPECT_TRUE(params.value(QStringLiteral("n"), &i));
    EXPECT_EQ(i, -5);
    QString s = QStringLiteral("keep");
    EXPECT_FALSE(params.value(QStringLiteral("N"), &s));
    EXPECT_EQ(s, QStringLiteral("keep"));
    EXPECT_EQ(params.value(QStringLiteral("x"), QStringLiteral("def")), QStringLiteral("def"));
    // Repeated names are not merged: big and both n entries are counted.
    EXPECT_EQ(params.toQueryItems().size(), 3);
    EXPECT_EQ(params.toString(), QStringLiteral("HttpRequestParams[big=2147483648, n=-5, n=7]"));
}

TEST(HttpRequestMethodTest, NamesAreCaseInsensitiveAndUnknownOnesLeaveTheOutput)
{
    HttpRequestMethod method(HttpRequestMethod::Get);
    EXPECT_TRUE(HttpRequestMethod::fromName(QStringLiteral("PATCH"), &method));
    EXPECT_EQ(method.value(), HttpRequestMethod::Patch);
    EXPECT_TRUE(HttpRequestMethod::fromName(QStringLiteral("delete"), &method));
    EXPECT_EQ(method.name(), QStringLiteral("DELETE"));
    // After a failed lookup the method still holds Delete from the previous successful one.
    EXPECT_FALSE(HttpRequestMethod::fromName(QStringLiteral("PROPFIND"), &method));
    EXPECT_EQ(method.value(), HttpRequestMethod::Delete);

    test_support::LogCapture log;
    // The cast makes a value outside the enumeration. It must fall back to GET and log one
    // critical message.
    EXPECT_EQ(
        HttpRequestMethod(static_cast<HttpRequestMethod::Value>(42)).name(), QStringLiteral("GET"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unhandled case:")), 1);
}

TEST(HttpResponseStatusCodeTest, NamesPhrasesAndClassesOfKnownAndUnknownCodes)
{
    EXPECT_EQ(HttpResponseStatusCode(HttpResponseStatusCode::Ok).toString(),
        QStringLiteral("HttpResponseStatusCode[m_value=200 (Ok)]"));
    EXPECT_EQ(HttpResponseStatusCode(416).reasonPhrase(),
        QStringLiteral("Requested range not satisfiable"));
    EXPECT_EQ(HttpResponseStatusCode(504).reasonPhrase(), QStringLiteral("Gateway Time-out"));
    EXPECT_TRUE(HttpResponseStatusCode(302).isRedirection());
    // 600 lies just past the 5xx range and must not be taken for a server error.
    EXPECT_FALSE(HttpResponseStatusCode(600).isServerError());

    // Created after the earlier checks, so the counts below cover just the 418 and 600 calls.
    test_support::LogCapture log;
    // An unknown code inside a known class gets the phrase of its class and a warning; 600 belongs
    // to no class, so it gets its own number and a critical message.
    EXPECT_EQ(HttpResponseStatusCode(418).reasonPhrase(), QStringLiteral("Client-Error"));
    EXPECT_EQ(HttpResponseStatusCode(418).name(), QStringLiteral("418"));
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Unexpected m_value:")), 1);
    EXPECT_EQ(HttpResponseStatusCode(600).reasonPhrase(), QStringLiteral("600"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value:")), 1);
}

} // namespace
