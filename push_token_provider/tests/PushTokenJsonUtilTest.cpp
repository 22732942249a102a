/*
 * Checks how a push token server reply is read from JSON, written back and shown in logs. A reply
 * holds an APNs token, an FCM token and a server error with details. Reading is lenient: valid
 * JSON with missing or mistyped members still succeeds and falls back to null tokens or default
 * values, while text that is not JSON fails and leaves the target reply alone. Writing omits null
 * tokens and an absent error, and the round-trip tests feed written text back to the reader. The
 * last tests cover error numbers and the log forms, which must not reveal a token.
 */
#include "push_token_provider/src/push_token/PushTokenJsonUtil.h"
#include "push_token_provider/src/push_token/PushTokenServerReply.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using test_support::LogCapture;

// Builds times from epoch seconds in UTC, so the expected values do not depend on the time zone of
// the machine.
QDateTime utc(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()); }

// The defaults describe a null token. Setting isNull to false with an empty text and time 0
// describes something else: a token that is present but has no useful values.
struct ExpectedToken
{
    bool isNull = true;
    const char* accessToken = "";
    qint64 expiresAt = 0;
};

// The error members default to a reply without an error, so rows about tokens can leave them out.
// With critical null, the row demands that nothing is logged at all.
struct ReadCase
{
    const char* name;
    const char* json;
    ExpectedToken apns;
    ExpectedToken fcm;
    PushTokenServerError::Value error = PushTokenServerError::NoError;
    const char* details = "";
    const char* critical = nullptr;
};

const ExpectedToken kNull;

// A token member that is not an object, or is an empty one, gives a null token; a non-empty object
// gives a token even if its known fields are missing. Expiration times may be numbers or digit
// strings: "1700000123" is read as that number and 1700000000.75 loses its fraction, while "soon"
// and 1e300 become 0. Error codes are stricter: the string "3" reads as 0, which means no error,
// and the details are then dropped as well.
const ReadCase kReadCases[] = {
    { "both tokens and an error",
        R"({"tokens": {"apns": {"access_token": "apns-1", "expiration_time": 1700000000},
                       "fcm": {"access_token": "fcm-1", "expiration_time": 1700000600}},
            "server_error": {"code": 1, "details": "busy"}})",
        { false, "apns-1", 1700000000 }, { false, "fcm-1", 1700000600 },
        PushTokenServerError::ServerTooBusy, "busy" },
    { "apns only", R"({"tokens": {"apns": {"access_token": "a", "expiration_time": 5}}})",
        { false, "a", 5 }, kNull },
    { "fcm only", R"({"tokens": {"fcm": {"access_token": "f", "expiration_time": 6}}})", kNull,
        { false, "f", 6 } },
    { "empty tokens object", R"({"tokens": {}})", kNull, kNull },
    { "tokens not an object", R"({"tokens": [1, 2]})", kNull, kNull },
    { "apns a string, fcm an object",
        R"({"tokens": {"apns": "a", "fcm": {"access_token": "f", "expiration_time": 6}}})", kNull,
        { false, "f", 6 } },
    { "empty apns object", R"({"tokens": {"apns": {}}})", kNull, kNull },
    { "no access token", R"({"tokens": {"apns": {"expiration_time": 7}}})", { false, "", 7 },
        kNull },
    { "access token not a string", R"({"tokens": {"apns": {"access_token": 12, "x": 1}}})",
        { false, "", 0 }, kNull },
    { "no expiration time expires at the epoch", R"({"tokens": {"fcm": {"access_token": "f"}}})",
        kNull, { false, "f", 0 } },
    { "expiration time as digits",
        R"({"tokens": {"fcm": {"access_token": "f", "expiration_time": "1700000123"}}})", kNull,
        { false, "f", 1700000123 } },
    { "expiration time not a number",
        R"({"tokens": {"fcm": {"access_token": "f", "expiration_time": "soon"}}})", kNull,
        { false, "f", 0 } },
    { "expiration time with a fraction",
        R"({"tokens": {"fcm": {"access_token": "f", "expiration_time": 1700000000.75}}})", kNull,
        { false, "f", 1700000000 } },
    { "expiration time beyond 64 bits",
        R"({"tokens": {"fcm": {"access_token": "f", "expiration_time": 1e300}}})", kNull,
        { false, "f", 0 } },
    { "code 0 keeps no error and no details",
        R"({"server_error": {"code": 0, "details": "ignored"}})", kNull, kNull },
    { "code 3", R"({"server_error": {"code": 3, "details": "bad"}})", kNull, kNull,
        PushTokenServerError::BadRequest, "bad" },
    { "code 5", R"({"server_error": {"code": 5}})", kNull, kNull,
        PushTokenServerError::InternalServerError, "" },
    { "code 100 without a log line", R"({"server_error": {"code": 100, "details": "d"}})", kNull,
        kNull, PushTokenServerError::UnspecifiedError, "d" },
    { "code 7 is unhandled", R"({"server_error": {"code": 7, "details": "seven"}})", kNull, kNull,
        PushTokenServerError::UnspecifiedError, "seven", "Unhandled case:" },
    { "code as a string reads as 0", R"({"server_error": {"code": "3", "details": "d"}})", kNull,
        kNull },
    { "server error not an object", R"({"server_error": "down"})", kNull, kNull },
    { "top-level array", R"([{"tokens": {"apns": {"access_token": "a"}}}])", kNull, kNull },
    { "empty object", "{}", kNull, kNull },
    { "unknown members are ignored", R"({"extra": 1, "tokens": {"apns": {"access_token": "a",
        "expiration_time": 9, "other": true}, "voip": {"access_token": "v"}}})",
        { false, "a", 9 }, kNull },
};

// Stops after the comparison with a default token when null is expected, because the text and time
// in the row then carry no meaning. The label tells the two tokens of a reply apart in failure
// output.
void expectToken(const PushToken& token, const ExpectedToken& expected, const char* which)
{
    SCOPED_TRACE(which);
    EXPECT_EQ(token.isNull(), expected.isNull);
    if (expected.isNull) {
        EXPECT_EQ(token, PushToken());
        return;
    }
    EXPECT_EQ(token.accessToken(), QByteArray(expected.accessToken));
    EXPECT_EQ(token.expiresAt(), utc(expected.expiresAt));
}

class PushTokenJsonReadTest : public testing::TestWithParam<ReadCase>
{
};

// Reads into a reply that already holds old values, so a member missing from the JSON has to reset
// its part instead of leaving it as it was.
TEST_P(PushTokenJsonReadTest, ReadsEveryPartLeniently)
{
    const ReadCase& row = GetParam();
    LogCapture capture;
    PushTokenServerReply reply;
    // A reply filled earlier must not leak into the result.
    reply.setPushTokens(PushTokens(PushToken("old", utc(1)), PushToken("old", utc(1))));
    reply.setPushTokenServerError(PushTokenServerError::TooManyRequests, QStringLiteral("old"));

    // Success means that the text parsed as JSON, not that it held anything useful: even a
    // top-level array returns true and gives an empty reply.
    ASSERT_TRUE(PushTokenJsonUtil::fromJson(QByteArray(row.json), &reply));

    expectToken(reply.pushTokens().apnsPushToken(), row.apns, "apns");
    expectToken(reply.pushTokens().fcmPushToken(), row.fcm, "fcm");
    EXPECT_EQ(reply.pushTokens().isNull(), row.apns.isNull && row.fcm.isNull);
    EXPECT_EQ(reply.pushTokenServerError().value(), row.error);
    EXPECT_EQ(reply.pushTokenServerErrorDetails(), QString::fromUtf8(row.details));
    // The log is checked before the text is parsed again below, since a second reading of an
    // unknown code could log once more and spoil the count.
    if (row.critical) {
        EXPECT_EQ(capture.criticalCount(QString::fromUtf8(row.critical)), 1)
            << capture.texts().join('\n').toStdString();
    } else {
        EXPECT_TRUE(capture.texts().isEmpty()) << capture.texts().join('\n').toStdString();
    }
    // The reply's own reader gives the same result.
    EXPECT_EQ(
        PushTokenServerReply::fromJson(QByteArray(row.json)).pushTokens(), reply.pushTokens());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PushTokenJsonReadTest, testing::ValuesIn(kReadCases), test_support::CaseName());

// A parse failure returns false, logs one critical message and changes nothing in the reply. This
// is the opposite of valid JSON without the expected members, which clears the old values.
TEST(PushTokenJsonUtil, TextThatIsNotJsonLeavesTheReplyUntouched)
{
    const char* inputs[] = { "", "{", "not json", R"({"tokens": })" };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        LogCapture capture;
        PushTokenServerReply reply;
        const PushTokens earlier(PushToken("kept", utc(10)), PushToken());
        reply.setPushTokens(earlier);
        reply.setPushTokenServerError(PushTokenServerError::BadRequest, QStringLiteral("kept"));

        EXPECT_FALSE(PushTokenJsonUtil::fromJson(QByteArray(input), &reply));

        EXPECT_EQ(reply.pushTokens(), earlier);
        EXPECT_EQ(reply.pushTokenServerError(), PushTokenServerError::BadRequest);
        EXPECT_EQ(reply.pushTokenServerErrorDetails(), QStringLiteral("kept"));
        ASSERT_EQ(capture.texts(QtCriticalMsg).size(), 1);
        EXPECT_TRUE(
            capture.texts(QtCriticalMsg).first().startsWith(QStringLiteral("Invalid json ")))
            << capture.texts(QtCriticalMsg).first().toStdString();

        // This form returns a reply by value and has no flag for failure, so bad text yields a
        // default reply: null tokens, no error and no details.
        const PushTokenServerReply fromText = PushTokenServerReply::fromJson(QByteArray(input));
        EXPECT_TRUE(fromText.pushTokens().isNull());
        EXPECT_EQ(fromText.pushTokenServerError(), PushTokenServerError::NoError);
        EXPECT_TRUE(fromText.pushTokenServerErrorDetails().isEmpty());
    }
}

// Absent parts are left out instead of being written as null, so a default reply becomes an empty
// object and not an empty text, which the reader would refuse.
TEST(PushTokenJsonUtil, DefaultReplyWritesAnEmptyObjectThatReadsBackTheSame)
{
    const PushTokenServerReply reply;
    EXPECT_TRUE(reply.toJsonObject().isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(reply.toJson()).object(), QJsonObject());

    const PushTokenServerReply back = PushTokenServerReply::fromJson(reply.toJson());
    EXPECT_EQ(back.pushTokens(), reply.pushTokens());
    EXPECT_EQ(back.pushTokenServerError(), reply.pushTokenServerError());
    EXPECT_EQ(back.pushTokenServerErrorDetails(), reply.pushTokenServerErrorDetails());
}

// Compares the written JSON with a handwritten form and then reads it back, so writer and reader
// cannot drift together to a different format unnoticed.
TEST(PushTokenJsonUtil, WritesExactlyTheFormItReads)
{
    struct Row
    {
        const char* name;
        PushTokens tokens;
        PushTokenServerError error;
        QString details;
        const char* expectedJson;
    };
    // The FCM row has an empty text and time 0, yet its token is not null and must be written,
    // while the null APNs token beside it is left out. The "ü" checks that text beyond ASCII
    // survives as UTF-8.
    const Row rows[] = {
        { "both tokens and an error",
            PushTokens(PushToken("apns-ü", utc(1700000000)), PushToken("fcm", utc(1700000001))),
            PushTokenServerError::InternalServerError, QStringLiteral("down"),
            R"({"server_error": {"code": 5, "details": "down"},
                "tokens": {"apns": {"access_token": "apns-ü", "expiration_time": 1700000000},
                           "fcm": {"access_token": "fcm", "expiration_time": 1700000001}}})" },
        { "fcm token only", PushTokens(PushToken(), PushToken("", utc(0))),
            PushTokenServerError::NoError, QString(),
            R"({"tokens": {"fcm": {"access_token": "", "expiration_time": 0}}})" },
        { "error only", PushTokens(), PushTokenServerError::UnspecifiedError, QStringLiteral("why"),
            R"({"server_error": {"code": 100, "details": "why"}})" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PushTokenServerReply reply;
        reply.setPushTokens(row.tokens);
        reply.setPushTokenServerError(row.error, row.details);

        // Comparing parsed objects ignores member order and spacing; the indentation is checked
        // separately on the next line.
        EXPECT_EQ(reply.toJsonObject(), QJsonDocument::fromJson(row.expectedJson).object());
        EXPECT_TRUE(reply.toJson().contains("\n    ")) << "indented text expected";

        const PushTokenServerReply back = PushTokenServerReply::fromJson(reply.toJson());
        EXPECT_EQ(back.pushTokens(), row.tokens);
        EXPECT_EQ(back.pushTokenServerError(), row.error);
        // In the row without an error a null string went in. Qt treats null and empty strings as
        // equal, so either may come back.
        EXPECT_EQ(back.pushTokenServerErrorDetails(), row.details);
    }
}

TEST(PushTokenServerError, NumbersAndNames)
{
    struct Row
    {
        int number;
        PushTokenServerError::Value value;
        const char* name;
        bool logged;
    };
    // Unknown numbers become UnspecifiedError and are logged, while 100 maps to the same value
    // silently. 4 is a gap between known codes. 356 is 256 + 100, so a conversion that kept just
    // the low eight bits would take it for 100 and log nothing.
    const Row rows[] = {
        { 0, PushTokenServerError::NoError, "NoError", false },
        { 1, PushTokenServerError::ServerTooBusy, "ServerTooBusy", false },
        { 2, PushTokenServerError::TooManyRequests, "TooManyRequests", false },
        { 3, PushTokenServerError::BadRequest, "BadRequest", false },
        { 5, PushTokenServerError::InternalServerError, "InternalServerError", false },
        { 100, PushTokenServerError::UnspecifiedError, "UnspecifiedError", false },
        { 4, PushTokenServerError::UnspecifiedError, "UnspecifiedError", true },
        { -1, PushTokenServerError::UnspecifiedError, "UnspecifiedError", true },
        { 356, PushTokenServerError::UnspecifiedError, "UnspecifiedError", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        LogCapture capture;
        const PushTokenServerError error = PushTokenServerError::fromInt(row.number);
        EXPECT_EQ(error.value(), row.value);
        EXPECT_EQ(error.name(), QString::fromLatin1(row.name));
        // One capture spans both fromInt and name, so an unknown number must be logged once in
        // total.
        EXPECT_EQ(capture.criticalCount(QStringLiteral("Unhandled case: %1").arg(row.number)),
            row.logged ? 1 : 0)
            << capture.texts().join('\n').toStdString();
    }

    // A cast bypasses the mapping in fromInt, so the value 42 stays in the object. Its name is
    // then the number as text, together with one critical message.
    LogCapture capture;
    EXPECT_EQ(PushTokenServerError(static_cast<PushTokenServerError::Value>(42)).name(),
        QStringLiteral("42"));
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Unhandled case: 42")), 1);
}

// The log form gives the length of the token, 13 for "s3cr3t-bearer", and its expiry. The text is
// searched for the secret both as written and as hex digits.
TEST(PushToken, LogFormShowsTheSizeAndNeverTheToken)
{
    const QDateTime expiry = utc(1700000000);
    const PushToken token("s3cr3t-bearer", expiry);
    const QString text = token.toString();
    EXPECT_FALSE(text.contains(QStringLiteral("s3cr3t")));
    // The byte-array overload would print the token as hex: that must not happen either.
    EXPECT_FALSE(text.contains(QString::fromLatin1(QByteArray("s3cr3t").toHex())));
    EXPECT_EQ(text,
        QStringLiteral("PushToken[m_accessToken.size()=13, m_expiresAt=") + expiry.toString()
            + QLatin1Char(']'));
    EXPECT_EQ(PushToken().toString(), QStringLiteral("PushToken[Null]"));

    // The pair prints its members through their own log form, so the secret must stay hidden at
    // this level too.
    const QString pair = PushTokens(token, PushToken()).toString();
    EXPECT_FALSE(pair.contains(QStringLiteral("s3cr3t")));
    EXPECT_TRUE(pair.startsWith(QStringLiteral("PushTokens[m_apnsPushToken=PushToken[")))
        << pair.toStdString();
    EXPECT_EQ(PushTokens().toString(), QStringLiteral("PushTokens[Null]"));
}

// Being null is a matter of whether a token was given, not of what it contains: an empty text with
// an invalid time still counts as a token and makes the pair non-null.
TEST(PushTokens, NullOnlyWhenBothTokensAreNull)
{
    const PushToken some("t", utc(1));
    const PushToken empty("", QDateTime());
    EXPECT_TRUE(PushTokens().isNull());
    EXPECT_TRUE(PushTokens(PushToken(), PushToken()).isNull());
    EXPECT_FALSE(PushTokens(some, PushToken()).isNull());
    EXPECT_FALSE(PushTokens(PushToken(), some).isNull());
    // A token with an empty text is still a token.
    EXPECT_FALSE(empty.isNull());
    EXPECT_FALSE(PushTokens(empty, PushToken()).isNull());
    // Both arguments have the same type, so the compiler would not notice a swap; these two checks
    // fix the order as APNs first, FCM second.
    EXPECT_EQ(PushTokens(some, empty).apnsPushToken(), some);
    EXPECT_EQ(PushTokens(some, empty).fcmPushToken(), empty);
}

} // namespace
