/*
 * Checks that a time range keeps two UTC millisecond bounds exactly as given and prints them as
 * UTC text with English month names. The fixture holds a UtcTimeZone through each test body, and
 * the last test puts a second zone and another default locale on top to show that the text stays
 * the same.
 */
#include "foundation/prime/src/TimeRange.h"

#include "foundation/prime/tests/UtcTimeZone.h"
#include "test_support/src/Printers.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

namespace {

class TimeRangeTest : public testing::Test
{
protected:
    UtcTimeZone m_zone;
};

TEST_F(TimeRangeTest, NullRangeEqualsZeroRange)
{
    const TimeRange null;
    const TimeRange zero(0, 0);
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(zero.isNull());
    // Equality looks at the bounds, 0 and 0 on both sides, so isNull() is what tells the two
    // apart.
    EXPECT_TRUE(null == zero);
    EXPECT_FALSE(null != zero);
    EXPECT_EQ(null.fromUtcInMillis(), 0);
    EXPECT_EQ(null.toUtcInMillis(), 0);
    EXPECT_TRUE(TimeRange(1, 2) != TimeRange(1, 3));
    EXPECT_TRUE(TimeRange(1, 2) != TimeRange(0, 2));
}

TEST_F(TimeRangeTest, KeepsBoundsUnordered)
{
    const TimeRange range(500, 200);
    EXPECT_FALSE(range.isNull());
    EXPECT_EQ(range.fromUtcInMillis(), 500);
    EXPECT_EQ(range.toUtcInMillis(), 200);
    // The duration is the second bound minus the first: 200 - 500 gives -300.
    EXPECT_EQ(range.durationInMillis(), -300);
    EXPECT_EQ(TimeRange(1000, 4500).durationInMillis(), 3500);
}

TEST_F(TimeRangeTest, PrintsBothBoundsInUtcWithEnglishMonths)
{
    EXPECT_EQ(TimeRange(0, 86400000).toString(),
        QStringLiteral("Jan 1, 1970 00:00:00 - Jan 2, 1970 00:00:00"));
    EXPECT_EQ(
        TimeRange().toString(), QStringLiteral("Jan 1, 1970 00:00:00 - Jan 1, 1970 00:00:00"));

    // Neither the local zone nor the default locale changes the text.
    const QLocale previousLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        const UtcTimeZone plusFive(QByteArrayLiteral("XYZ-5"));
        EXPECT_EQ(TimeRange(1781613451000, 1781613451999).toString(),
            QStringLiteral("Jun 16, 2026 12:37:31 - Jun 16, 2026 12:37:31"));
    }
    // The checks above are EXPECT, which go on after a failure, so the default locale is put back
    // either way.
    QLocale::setDefault(previousLocale);
}

} // namespace
