/*
 * Exercises the reader from raw JSON to typed values and compares the exact error texts, in the
 * order they were recorded. A reader keeps its errors from one read to the next, so a test either
 * builds a new reader for each case or lists what all the earlier reads added. Path errors and
 * integer parsing run from tables, while string modes, hex, files and document roots have tests of
 * their own.
 */
#include "foundation/json/src/JsonReader.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestNames.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Naming QByteArray selects the constructor that parses raw bytes; a bare char pointer could also
// convert to QString.
JsonReader readerOf(const char* json) { return JsonReader(QByteArray(json)); }

TEST(JsonReader, WalksObjectsArraysAndLength)
{
    JsonReader reader = readerOf(R"({"list": [10, 20]})");
    EXPECT_EQ(reader.valueByPath(QStringLiteral("list[1]")), QJsonValue(20));
    EXPECT_EQ(reader.valueByPath(QStringLiteral("list.length")), QJsonValue(2));
    EXPECT_TRUE(reader.valueByPath(QStringLiteral("absent")).isUndefined());
    // An empty path returns the root object, recognised here by its only key.
    EXPECT_EQ(
        reader.valueByPath(QString()).toObject().keys(), QStringList { QStringLiteral("list") });
    // Also covers the absent key above: an Undefined result is not an error.
    EXPECT_FALSE(reader.hasErrors());

    EXPECT_EQ(
        readerOf(R"({"object": {"test": 123}})").readInt32(QStringLiteral("object.test")), 123);
    EXPECT_EQ(readerOf(R"([{"test": 123}])").readInt32(QStringLiteral("[0].test")), 123);
    EXPECT_EQ(readerOf(R"([[{"test": 123}]])").readInt32(QStringLiteral("[0][0].test")), 123);
    // In an object "length" is an ordinary key, so this reads the stored 5 and not the number of
    // members, which is 1.
    EXPECT_EQ(readerOf(R"({"length": 5})").readInt32(QStringLiteral("length")), 5);
}

struct WalkErrorCase
{
    const char* path;
    const char* errorPrefix;
};

class JsonReaderWalkErrors : public testing::TestWithParam<WalkErrorCase>
{
};

TEST_P(JsonReaderWalkErrors, RecordErrorAndGiveNull)
{
    JsonReader reader = readerOf(R"({"list": [10, 20]})");
    const QString path = QString::fromUtf8(GetParam().path);
    // isNull() is false for Undefined, so this also tells an error from a key that is merely
    // absent.
    EXPECT_TRUE(reader.valueByPath(path).isNull());
    EXPECT_EQ(
        reader.errors().list(), QStringList { QString::fromUtf8(GetParam().errorPrefix) + path });
}

// The array has two elements, so 2 is the first index out of bounds. 99999999999 gets through the
// splitter but does not fit an int, hence the other message. "list[0].x" stops at the number 10,
// and "a..b" fails in the splitter before any walking starts.
INSTANTIATE_TEST_SUITE_P(Walks, JsonReaderWalkErrors,
    testing::Values(WalkErrorCase { "list[2]", "Index out of bounds: " },
        WalkErrorCase { "list[99999999999]", "Invalid index, integer expected: " },
        WalkErrorCase { "list.length.x", "The \"length\" must be last part in path: " },
        WalkErrorCase { "list.name", "Invalid index, integer expected: " },
        WalkErrorCase { "list[0].x", "Cannot traverse further: " },
        WalkErrorCase { "a..b", "Empty path part encountered: " }),
    [](const testing::TestParamInfo<WalkErrorCase>& info) {
        return test_support::testName(info.param.path);
    });

TEST(JsonReader, ReadsStringsByMode)
{
    JsonReader reader
        = readerOf(R"({"empty": "", "blank": "  ", "x": " x ", "t": true, "n": 1234567,
        "h": 1.5, "o": {}, "a": [], "nil": null})");
    EXPECT_EQ(
        reader.readString(QStringLiteral("x"), JsonReader::RequiredNotBlank), QStringLiteral("x"));
    EXPECT_EQ(reader.readString(QStringLiteral("x"), JsonReader::Required), QStringLiteral(" x "));
    EXPECT_EQ(reader.readString(QStringLiteral("x"), JsonReader::Optional), QStringLiteral(" x "));
    // A null and an empty QString compare equal, so it is the hasErrors() check below that shows
    // "" being accepted in this mode.
    EXPECT_EQ(reader.readString(QStringLiteral("empty"), JsonReader::Required), QString());
    EXPECT_TRUE(reader.readString(QStringLiteral("key"), JsonReader::Optional).isNull());
    EXPECT_EQ(reader.readString(QStringLiteral("t"), JsonReader::RequiredNotBlank),
        QStringLiteral("true"));
    // Numbers are written with six significant digits, so 1234567 is rounded to this form.
    EXPECT_EQ(reader.readString(QStringLiteral("n"), JsonReader::Optional),
        QStringLiteral("1.23457e+06"));
    EXPECT_EQ(reader.readString(QStringLiteral("h"), JsonReader::Optional), QStringLiteral("1.5"));
    // Has to come before the failing reads, since errors are never removed from the reader.
    EXPECT_FALSE(reader.hasErrors());

    test_support::LogCapture log;
    EXPECT_TRUE(reader.readString(QStringLiteral("key"), JsonReader::RequiredNotBlank).isNull());
    EXPECT_TRUE(reader.readString(QStringLiteral("nil"), JsonReader::Required).isNull());
    EXPECT_TRUE(reader.readString(QStringLiteral("empty"), JsonReader::RequiredNotBlank).isNull());
    EXPECT_TRUE(reader.readString(QStringLiteral("blank"), JsonReader::RequiredNotBlank).isNull());
    // Optional forgives a missing value but not one of the wrong type.
    EXPECT_TRUE(reader.readString(QStringLiteral("o"), JsonReader::Optional).isNull());
    EXPECT_TRUE(reader.readString(QStringLiteral("a"), JsonReader::Optional).isNull());
    EXPECT_TRUE(reader.readString(QStringLiteral("x"), JsonReader::StringReadMode(7)).isNull());
    // Follows the order of the reads: "o" comes first and reports type 5, an object, then "a"
    // reports type 4, an array.
    EXPECT_EQ(reader.errors().list(),
        (QStringList { QStringLiteral("The \"key\" is required"),
            QStringLiteral("The \"nil\" is required"),
            QStringLiteral("The \"empty\" cannot be blank"),
            QStringLiteral("The \"blank\" cannot be blank"),
            QStringLiteral("Unexpected QJsonValue::Type: 5"),
            QStringLiteral("Unexpected QJsonValue::Type: 4"),
            QStringLiteral("Unhandled StringReadMode: 7") }));
    // One critical message each for "o" and "a"; the other failures above are recorded but not
    // logged.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected QJsonValue::Type: ")), 2);
}

// Two layers report the same path: valueByPath() records the split error and returns null, which
// readString() then treats as a missing required text. The message has two spaces after the colon
// because the prefix ends with one and the path begins with one.
TEST(JsonReader, BadPathInRequiredModeLeavesTwoErrors)
{
    JsonReader reader = readerOf("{}");
    EXPECT_TRUE(reader.readString(QStringLiteral(" a..b"), JsonReader::RequiredNotBlank).isNull());
    EXPECT_EQ(reader.errors().toString(),
        QStringLiteral(
            "JsonReaderErrors[Empty path part encountered:  a..b; The \" a..b\" is required]"));
}

// One document with the result expected at each width; a null error pointer means that the read
// must record nothing.
struct IntCase
{
    const char* name;
    const char* json;
    qint64 int32Value;
    const char* int32Error;
    qint64 int64Value;
    const char* int64Error;
};

class JsonReaderIntegers : public testing::TestWithParam<IntCase>
{
};

TEST_P(JsonReaderIntegers, ParseThroughText)
{
    const IntCase& c = GetParam();
    JsonReader reader32 = readerOf(c.json);
    EXPECT_EQ(reader32.readInt32(QStringLiteral("test")), c.int32Value);
    EXPECT_EQ(reader32.errors().list(),
        c.int32Error ? QStringList { QString::fromUtf8(c.int32Error) } : QStringList());
    // A second reader keeps the 64-bit errors apart from those of the 32-bit read.
    JsonReader reader64 = readerOf(c.json);
    EXPECT_EQ(reader64.readInt64(QStringLiteral("test")), c.int64Value);
    EXPECT_EQ(reader64.errors().list(),
        c.int64Error ? QStringList { QString::fromUtf8(c.int64Error) } : QStringList());
}

// 2147483648 is one more than the largest qint32, so only the 64-bit read succeeds. 1234567 would
// fit both widths, yet both fail, because the number has become "1.23457e+06" before it is parsed;
// -999999 has six digits and survives. 1.5 is refused, not rounded.
INSTANTIATE_TEST_SUITE_P(Documents, JsonReaderIntegers,
    testing::Values(IntCase { "quoted_digits", R"({"test": "123"})", 123, nullptr, 123, nullptr },
        IntCase { "padded_digits", R"({"test": " 123 "})", 123, nullptr, 123, nullptr },
        IntCase { "number", R"({"test": 123})", 123, nullptr, 123, nullptr },
        IntCase { "negative", R"({"test": -999999})", -999999, nullptr, -999999, nullptr },
        IntCase { "fraction", R"({"test": 1.5})", 0, "Cannot parse qint32: \"1.5\"", 0,
            "Cannot parse qint64: \"1.5\"" },
        IntCase { "exponent_form", R"({"test": 1234567})", 0,
            "Cannot parse qint32: \"1.23457e+06\"", 0, "Cannot parse qint64: \"1.23457e+06\"" },
        IntCase { "beyond_int32_as_text", R"({"test": "2147483648"})", 0,
            "Cannot parse qint32: \"2147483648\"", 2147483648LL, nullptr },
        IntCase {
            "missing", R"({})", 0, "The \"test\" is required", 0, "The \"test\" is required" }),
    test_support::CaseName());

TEST(JsonReader, ReadsHexBytes)
{
    JsonReader reader = readerOf(R"({"id": "0aFF", "bad": "abc"})");
    EXPECT_EQ(reader.readHexEncodedByteArray(QStringLiteral("id")), QByteArray("\x0a\xff", 2));
    EXPECT_FALSE(reader.hasErrors());
    test_support::LogCapture log;
    // Three hex digits do not make whole bytes, so decoding fails.
    EXPECT_TRUE(reader.readHexEncodedByteArray(QStringLiteral("bad")).isEmpty());
    // Adds only the "is required" error: the empty text left by the failed read decodes without a
    // second one.
    EXPECT_TRUE(reader.readHexEncodedByteArray(QStringLiteral("absent")).isEmpty());
    EXPECT_EQ(reader.errors().list(),
        (QStringList { QStringLiteral("ByteArrayUtil::fromHex failed: \"abc\""),
            QStringLiteral("The \"absent\" is required") }));
}

TEST(JsonReader, ParsesOnlyObjectsAndArrays)
{
    // "123" is a JSON value but neither an object nor an array, and "" is not JSON at all; each
    // must leave exactly one error.
    for (const char* text : { "123", "" }) {
        JsonReader reader = readerOf(text);
        EXPECT_EQ(reader.errors().list().size(), 1) << text;
        // A blank path returns the null root without walking, so it adds no error of its own.
        EXPECT_TRUE(reader.valueByPath(QString()).isNull());
    }
    EXPECT_FALSE(readerOf("{}").hasErrors());
    EXPECT_FALSE(JsonReader(QStringLiteral("[1]")).hasErrors());
    EXPECT_FALSE(JsonReader(QJsonArray { 1 }).hasErrors());

    JsonReader broken = readerOf("123");
    broken.valueByPath(QStringLiteral("x"));
    // Looks at the last entry because the list already begins with the error from construction.
    EXPECT_EQ(broken.errors().list().last(), QStringLiteral("Cannot traverse further: x"));
}

TEST(JsonReader, ReadsFiles)
{
    test_support::TempDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    JsonReader none = JsonReader::fromFile(missing);
    EXPECT_EQ(none.errors().list(), QStringList { QStringLiteral("File not found: ") + missing });
    EXPECT_TRUE(none.valueByPath(QString()).isNull());

    const QString path = dir.filePath(QStringLiteral("account.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"project_id": " p1 "})");
    // Closing flushes the buffered bytes; without it the reader could find the file still empty.
    file.close();
    JsonReader reader = JsonReader::fromFile(path);
    EXPECT_EQ(reader.readString(QStringLiteral("project_id"), JsonReader::RequiredNotBlank),
        QStringLiteral("p1"));
    EXPECT_FALSE(reader.hasErrors());

    // A directory exists, so the "File not found" check lets it through. Whether opening or
    // reading then fails can depend on the platform, so only the start shared by both messages is
    // compared.
    JsonReader directory = JsonReader::fromFile(dir.path());
    ASSERT_EQ(directory.errors().list().size(), 1);
    EXPECT_TRUE(directory.errors().list().first().startsWith(QStringLiteral("Cannot ")));
}

TEST(JsonReaderErrors, JoinsTexts)
{
    JsonReaderErrors errors;
    EXPECT_EQ(errors.toString(), QStringLiteral("JsonReaderErrors[]"));
    errors.append(QStringLiteral("a"));
    errors.append(QStringLiteral("b"));
    EXPECT_EQ(errors.toString(), QStringLiteral("JsonReaderErrors[a; b]"));
    // Passes if the samples run to the end, as runTest() returns nothing to compare.
    JsonReader::runTest();
}

} // namespace
