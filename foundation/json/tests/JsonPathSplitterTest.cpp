/*
 * Checks the path splitter with two tables, one of paths that must split into a given list and one
 * of paths that must fail with a given message. A separate test covers the form that logs its
 * error. Failures are compared with the whole message, which is a fixed prefix followed by the
 * path exactly as it was passed in.
 */
#include "foundation/json/src/JsonPathSplitter.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char* name;
    const char* path;
    QStringList expected;
};

class JsonPathSplitterSplits : public testing::TestWithParam<SplitCase>
{
};

TEST_P(JsonPathSplitterSplits, GivesKeysAndIndexes)
{
    // Starts with a text so that the null check below proves that split() resets it; a fresh
    // string would pass even if it were never touched.
    QString error = QStringLiteral("stale");
    EXPECT_EQ(
        JsonPathSplitter::split(QString::fromUtf8(GetParam().path), &error), GetParam().expected);
    EXPECT_TRUE(error.isNull());
}

// Blank paths succeed with an empty list. Spaces are dropped around keys, before brackets and
// inside them, so "abc [ 123 ] [ 456 ]" gives "abc", "123", "456".
INSTANTIATE_TEST_SUITE_P(Samples, JsonPathSplitterSplits,
    testing::Values(SplitCase { "empty", "", {} }, SplitCase { "blank", "   ", {} },
        SplitCase { "key", "abc", { QStringLiteral("abc") } },
        SplitCase { "two_keys", "abc.def", { QStringLiteral("abc"), QStringLiteral("def") } },
        SplitCase {
            "padded_keys", " abc . def ", { QStringLiteral("abc"), QStringLiteral("def") } },
        SplitCase {
            "key_and_index", "abc [123]", { QStringLiteral("abc"), QStringLiteral("123") } },
        SplitCase { "key_and_padded_indexes", "abc [ 123 ] [ 456 ]",
            { QStringLiteral("abc"), QStringLiteral("123"), QStringLiteral("456") } },
        SplitCase {
            "indexes_only", "[123][456]", { QStringLiteral("123"), QStringLiteral("456") } },
        SplitCase { "padded_index", "a [ 0 ]", { QStringLiteral("a"), QStringLiteral("0") } },
        SplitCase { "underscore_key_and_index", "_x1.list[0].name",
            { QStringLiteral("_x1"), QStringLiteral("list"), QStringLiteral("0"),
                QStringLiteral("name") } }),
    test_support::CaseName());

struct ErrorCase
{
    const char* name;
    const char* path;
    const char* errorPrefix;
};

class JsonPathSplitterRejects : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(JsonPathSplitterRejects, WithErrorEndingInWholePath)
{
    const QString path = QString::fromUtf8(GetParam().path);
    QString error;
    EXPECT_TRUE(JsonPathSplitter::split(path, &error).isEmpty());
    // The path is repeated untrimmed, so for " .a " the message keeps the outer spaces.
    EXPECT_EQ(error, QString::fromUtf8(GetParam().errorPrefix) + path);
}

// An index counts only inside brackets, so "list.0" fails as a key. "a[0]x" does not end in a
// bracket, so no index is taken off and the whole part is tested as a key. "a[-1]" does parse as a
// number but is below zero.
INSTANTIATE_TEST_SUITE_P(BadPaths, JsonPathSplitterRejects,
    testing::Values(ErrorCase { "empty_part", "a..b", "Empty path part encountered: " },
        ErrorCase { "trailing_dot", "a.", "Empty path part encountered: " },
        ErrorCase { "leading_dot", " .a ", "Empty path part encountered: " },
        ErrorCase { "bracket_unopened", "a]", "Invalid path format, \"[\" expected: " },
        ErrorCase { "negative_index", "a[-1]", "Positive integer expected: " },
        ErrorCase { "letter_index", "a[x]", "Positive integer expected: " },
        ErrorCase { "empty_index", "a[]", "Positive integer expected: " },
        ErrorCase { "key_starts_with_digit", "1a", "Invalid JSON key encountered: " },
        ErrorCase { "dash_in_key", "a-b", "Invalid JSON key encountered: " },
        ErrorCase { "digit_key", "list.0", "Invalid JSON key encountered: " },
        ErrorCase { "key_after_index", "a[0]x", "Invalid JSON key encountered: " },
        ErrorCase { "dot_before_index", " a.[0] ", "Empty path part before array index: " }),
    test_support::CaseName());

// This form returns the same empty list for a bad path as for a blank one, so the debug log is the
// only place where the error shows.
TEST(JsonPathSplitter, OneArgumentFormLogsErrorAtDebug)
{
    test_support::LogCapture log;
    EXPECT_TRUE(JsonPathSplitter::split(QStringLiteral("a..b")).isEmpty());
    EXPECT_EQ(
        log.texts(QtDebugMsg), QStringList { QStringLiteral("Empty path part encountered: a..b") });
    EXPECT_EQ(JsonPathSplitter::split(QStringLiteral("a[1]")),
        (QStringList { QStringLiteral("a"), QStringLiteral("1") }));
}

} // namespace
