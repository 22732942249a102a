/*
 * Pins the exact texts of the size and percent formatters and of the data layer exception. Tables
 * of values run through parameterised tests, while rejected input, clamping and the single helpers
 * have tests of their own. The two formatters differ in one respect that the tables bring out:
 * sizes are cut off, percentages are rounded.
 */
#include "foundation/misc/src/DataLayerException.h"
#include "foundation/misc/src/DataSizeFormatter.h"
#include "foundation/misc/src/PercentFormatter.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct SizeCase
{
    qint64 size;
    const char* text;
};

class DataSizeFormat : public testing::TestWithParam<SizeCase>
{
};

TEST_P(DataSizeFormat, GivesThreeDigitsAndUnit)
{
    EXPECT_EQ(DataSizeFormatter::format(GetParam().size), QString::fromUtf8(GetParam().text));
}

// The next unit is taken as soon as the number would need four digits, so 1000 bytes is 1000 /
// 1024 = 0.976, cut to "0.97KB". In the same way 1048575 bytes is 1023 whole KB and becomes
// "0.99MB". Decimals shrink as the number grows: 1.50, 10.9, 100.
INSTANTIATE_TEST_SUITE_P(Sizes, DataSizeFormat,
    testing::Values(SizeCase { 0, "0B" }, SizeCase { 999, "999B" }, SizeCase { 1000, "0.97KB" },
        SizeCase { 1023, "0.99KB" }, SizeCase { 1024, "1.00KB" }, SizeCase { 1536, "1.50KB" },
        SizeCase { 10240, "10.0KB" }, SizeCase { 102400, "100KB" }, SizeCase { 1048575, "0.99MB" },
        SizeCase { 1048576, "1.00MB" }, SizeCase { 1024000, "0.97MB" },
        SizeCase { 1023 * 1024, "0.99MB" }, SizeCase { 10 * 1024 + 1023, "10.9KB" },
        SizeCase { 99 * 1024 + 512, "99.5KB" }, SizeCase { 100 * 1024 + 1023, "100KB" },
        SizeCase { std::numeric_limits<qint64>::max(), "7.99EB" }),
    [](const testing::TestParamInfo<SizeCase>& info) {
        // The name is built from the number, which works while no size in the table is negative: a
        // minus sign is not allowed in a test name.
        return "bytes_" + std::to_string(info.param.size);
    });

// A negative size is reported as a critical message and then shown as zero.
TEST(DataSizeFormatter, NegativeIsLoggedAndZero)
{
    test_support::LogCapture log;
    EXPECT_EQ(DataSizeFormatter::format(-5), QStringLiteral("0B"));
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { QStringLiteral("Invalid dataSize: -5") });
}

TEST(DataSizeFormatter, UnitsAndFractions)
{
    // Units are counted in steps of 1024 from 0 (B) to 6 (EB). An index outside that range gives
    // "?".
    EXPECT_EQ(DataSizeFormatter::toLengthUnit(0), QStringLiteral("B"));
    EXPECT_EQ(DataSizeFormatter::toLengthUnit(6), QStringLiteral("EB"));
    EXPECT_EQ(DataSizeFormatter::toLengthUnit(7), QStringLiteral("?"));
    EXPECT_EQ(DataSizeFormatter::toLengthUnit(-1), QStringLiteral("?"));
    // The value is a count of 1024ths, cut to two decimals: 10 * 100 / 1024 = 0.97 gives ".00",
    // and 11 gives 1.07, hence ".01".
    const std::pair<int, const char*> fractions[]
        = { { 0, ".00" }, { 512, ".50" }, { 1023, ".99" }, { 10, ".00" }, { 11, ".01" } };
    for (const auto& [value, text] : fractions)
        EXPECT_EQ(DataSizeFormatter::toPercentOf1024(value), QString::fromUtf8(text)) << value;
}

struct RatioCase
{
    double value;
    double total;
    const char* text;
};

class PercentFormat : public testing::TestWithParam<RatioCase>
{
};

TEST_P(PercentFormat, GivesTwoDecimals)
{
    EXPECT_EQ(PercentFormatter::format(GetParam().value, GetParam().total),
        QString::fromUtf8(GetParam().text));
}

// Ratios are not limited to 0 to 100 percent, and 2 / 3 is rounded up to 66.67. A total of zero
// gives the fixed text "00.00%", which differs from the "0.00%" of a true zero ratio.
INSTANTIATE_TEST_SUITE_P(Ratios, PercentFormat,
    testing::Values(RatioCase { 1, 3, "33.33%" }, RatioCase { 1, 2, "50.00%" },
        RatioCase { 1, 8, "12.50%" }, RatioCase { 0, 5, "0.00%" }, RatioCase { 2, 1, "200.00%" },
        RatioCase { -1, 4, "-25.00%" }, RatioCase { 5, 0, "00.00%" }, RatioCase { 2, 3, "66.67%" },
        RatioCase { 1, 10, "10.00%" }),
    [](const testing::TestParamInfo<RatioCase>& info) {
        // Test names allow letters, digits and underscores, so the point, percent and minus signs
        // cannot be used as they are.
        return test_support::testName(info.param.text);
    });

// The form with one argument limits its value to 0 to 100 and turns NaN into 0, unlike the ratio
// form. The ratio form stops at the largest 32-bit value in hundredths, 2147483647 / 100, printed
// with six significant digits.
TEST(PercentFormatter, PercentIsClamped)
{
    EXPECT_EQ(PercentFormatter::format(150), QStringLiteral("100.00%"));
    EXPECT_EQ(PercentFormatter::format(-3), QStringLiteral("0.00%"));
    EXPECT_EQ(PercentFormatter::format(12.345), QStringLiteral("12.35%"));
    EXPECT_EQ(PercentFormatter::format(std::nan("")), QStringLiteral("0.00%"));
    // Beyond the 32-bit range the scaled ratio saturates instead of wrapping.
    EXPECT_EQ(PercentFormatter::format(1e12, 1), QStringLiteral("2.14748e+07%"));
}

TEST(DataLayerException, MessageAndText)
{
    // what() carries the message alone; the position appears just in toString().
    const DataLayerException e(
        QStringLiteral("void F():74"), QStringLiteral("disk I/O error; SELECT 1"));
    EXPECT_STREQ(e.what(), "disk I/O error; SELECT 1");
    EXPECT_EQ(e.toString(),
        QStringLiteral("QString DataLayerException at void F():74 - disk I/O error; SELECT 1"));
    // Catching by the standard base type keeps the message, encoded as UTF-8: "ü" becomes the two
    // bytes c3 bc.
    try {
        throw DataLayerException(QStringLiteral("p"), QString::fromUtf8("ü"));
    } catch (const std::runtime_error& caught) {
        EXPECT_STREQ(caught.what(), "\xc3\xbc");
    }
}

} // namespace
