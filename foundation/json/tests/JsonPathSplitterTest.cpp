#include "foundation/json/src/JsonPathSplitter.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char* path;
    QStringList expected;
};

class JsonPathSplitterSplits : public testing::TestWithParam<SplitCase>
{
};

TEST_P(JsonPathSplitterSplits, GivesKeysAndIndexes)
{
    QString error = QStringLiteral("stale");
    EXPECT_EQ(JsonPathSplitter::split(QString::fromUtf8(GetParam().path), &error), GetParam().expected);
    EXPECT_TRUE(error.isNull());
}

INSTANTIATE_TEST_SUITE_P(Samples, JsonPathSplitterSplits,
    testing::Values(SplitCase { "", {} }, SplitCase { "   ", {} },
        SplitCase { "abc", { QStringLiteral("abc") } },
        SplitCase { "abc.def", { QStringLiteral("abc"), QStringLiteral("def") } },
        SplitCase { " abc . def ", { QStringLiteral("abc"), QStringLiteral("def") } },
        SplitCase { "abc [123]", { QStringLiteral("abc"), QStringLiteral("123") } },
        SplitCase { "abc [ 123 ] [ 456 ]",
            { QStringLiteral("abc"), QStringLiteral("123"), QStringLiteral("456") } },
        SplitCase { "[123][456]", { QStringLiteral("123"), QStringLiteral("456") } },
        SplitCase { "a [ 0 ]", { QStringLiteral("a"), QStringLiteral("0") } },
        SplitCase { "_x1.list[0].name",
            { QStringLiteral("_x1"), QStringLiteral("list"), QStringLiteral("0"),
                QStringLiteral("name") } }));

struct ErrorCase
{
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
    EXPECT_EQ(error, QString::fromUtf8(GetParam().errorPrefix) + path);
}

INSTANTIATE_TEST_SUITE_P(BadPaths, JsonPathSplitterRejects,
    testing::Values(ErrorCase { "a..b", "Empty path part encountered: " },
        ErrorCase { "a.", "Empty path part encountered: " },
        ErrorCase { " .a ", "Empty path part encountered: " },
        ErrorCase { "a]", "Invalid path format, \"[\" expected: " },
        ErrorCase { "a[-1]", "Positive integer expected: " },
        ErrorCase { "a[x]", "Positive integer expected: " },
        ErrorCase { "a[]", "Positive integer expected: " },
        ErrorCase { "1a", "Invalid JSON key encountered: " },
        ErrorCase { "a-b", "Invalid JSON key encountered: " },
        ErrorCase { "list.0", "Invalid JSON key encountered: " },
        ErrorCase { "a[0]x", "Invalid JSON key encountered: " },
        ErrorCase { " a.[0] ", "Empty path part before array index: " }));

TEST(JsonPathSplitter, OneArgumentFormLogsErrorAtDebug)
{
    test_support::LogCapture log;
    EXPECT_TRUE(JsonPathSplitter::split(QStringLiteral("a..b")).isEmpty());
    EXPECT_EQ(log.texts(QtDebugMsg), QStringList { QStringLiteral("Empty path part encountered: a..b") });
    EXPECT_EQ(JsonPathSplitter::split(QStringLiteral("a[1]")),
        (QStringList { QStringLiteral("a"), QStringLiteral("1") }));
}

} // namespace
