/*
 * Checks how version text is parsed, printed and compared. Table cases feed text to
 * Version::fromString: good text must give its numbers and a silent log, bad text a null version
 * and one critical message. The other tests build versions from numbers and cover the text forms,
 * the null flag and the ordering.
 */
#include "foundation/prime/src/Version.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace {

struct ParseCase
{
    const char* label;
    QString text;
    // The expected toList result: four numbers, with 0 for parts missing from the text.
    QList<int> numbers;
};

class VersionParseTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(VersionParseTest, ParsesAndFillsMissingParts)
{
    const ParseCase& c = GetParam();
    test_support::LogCapture log;
    const Version version = Version::fromString(c.text);
    EXPECT_FALSE(version.isNull());
    EXPECT_EQ(version.toList(), c.numbers);
    EXPECT_TRUE(log.texts().isEmpty());
}

// Spaces round a part and a minus sign are accepted, and 2147483647, the largest 32-bit int, must
// still fit.
INSTANTIATE_TEST_SUITE_P(Cases, VersionParseTest,
    testing::Values(ParseCase { "twoParts", QStringLiteral("1.4"), { 1, 4, 0, 0 } },
        ParseCase { "onePart", QStringLiteral("7"), { 7, 0, 0, 0 } },
        ParseCase { "fourParts", QStringLiteral("1.4.7.302"), { 1, 4, 7, 302 } },
        ParseCase { "trimmedParts", QStringLiteral(" 1 . 2 "), { 1, 2, 0, 0 } },
        ParseCase { "negativePart", QStringLiteral("1.-2"), { 1, -2, 0, 0 } },
        ParseCase { "largest", QStringLiteral("2147483647"), { 2147483647, 0, 0, 0 } }),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.label); });

class VersionParseFailureTest : public testing::TestWithParam<QString>
{
};

TEST_P(VersionParseFailureTest, LogsAndGivesNull)
{
    test_support::LogCapture log;
    const Version version = Version::fromString(GetParam());
    EXPECT_TRUE(version.isNull());
    EXPECT_EQ(version.toList(), (QList<int> { 0, 0, 0, 0 }));
    // Comparing the whole list proves that there is exactly one critical message and that it
    // quotes the text unchanged.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("Invalid version format: \"%1\"").arg(GetParam()) });
}

// Covers empty text, an empty middle or last part, letters, a fifth part, hexadecimal, and
// 2147483648, one more than a 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(Cases, VersionParseFailureTest,
    testing::Values(QString(), QStringLiteral("1..2"), QStringLiteral("1.2.x"),
        QStringLiteral("1.2.3.4.5"), QStringLiteral("2147483648"), QStringLiteral("1.2."),
        QStringLiteral("0x10")),
    [](const testing::TestParamInfo<QString>& info) { return test_support::testName(info.param); });

TEST(VersionTest, TextForms)
{
    const Version version(1, 4, 7, 302);
    EXPECT_EQ(version.majorVersion(), 1);
    EXPECT_EQ(version.minorVersion(), 4);
    EXPECT_EQ(version.patchNumber(), 7);
    EXPECT_EQ(version.buildNumber(), 302);
    EXPECT_EQ(version.toMajorMinorPatchString(), QStringLiteral("1.4.7"));
    EXPECT_EQ(version.toMajorMinorPatchBuildString(), QStringLiteral("1.4.7.302"));
    EXPECT_EQ(Version::fromString(QStringLiteral("1.-2")).toMajorMinorPatchString(),
        QStringLiteral("1.-2.0"));
    // Printing all four parts loses nothing: the text parses back to an equal version.
    EXPECT_EQ(Version::fromString(version.toMajorMinorPatchBuildString()), version);
}

TEST(VersionTest, NullFlagAndEquality)
{
    EXPECT_TRUE(Version().isNull());
    EXPECT_FALSE(Version(0, 0, 0, 0).isNull());
    EXPECT_FALSE(Version(-1, -2, -3, -4).isNull());
    EXPECT_TRUE(Version() == Version(0, 0, 0, 0));
    EXPECT_FALSE(Version() != Version(0, 0, 0, 0));
    EXPECT_TRUE(Version(1, 2, 3, 4) != Version(1, 2, 3, 5));
}

TEST(VersionTest, ComparesNumbersInOrder)
{
    struct Case
    {
        Version a;
        Version b;
        bool less;
        bool greater;
    };
    const QList<Case> cases = {
        { Version(1, 2, 3, 4), Version(1, 10, 0, 0), true, false },
        { Version(1, 2, 3, 4), Version(1, 2, 3, 3), false, true },
        { Version(1, 2, 3, 4), Version(1, 2, 3, 4), false, false },
        { Version(2, 0, 0, 0), Version(1, 99, 99, 99), false, true },
        { Version(1, -1, 0, 0), Version(1, 0, 0, 0), true, false },
        { Version(), Version(0, 0, 0, 1), true, false },
    };
    for (const Case& c : cases) {
        const std::string label = (c.a.toMajorMinorPatchBuildString() + QStringLiteral(" vs ")
            + c.b.toMajorMinorPatchBuildString())
                                      .toStdString();
        EXPECT_EQ(c.a < c.b, c.less) << label;
        EXPECT_EQ(c.a > c.b, c.greater) << label;
        // With the operands swapped the expected results swap too, which ties the two operators to
        // each other.
        EXPECT_EQ(c.b > c.a, c.less) << label;
        EXPECT_EQ(c.b < c.a, c.greater) << label;
    }
}

} // namespace
