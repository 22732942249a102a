/*
 * Checks the conversions between UTC milliseconds, dates and text, and the parsing of build
 * timestamps into dates and build numbers. The fixture keeps a UtcTimeZone alive for each test,
 * and two tests nest a zone five hours east to separate the functions that ignore local time from
 * the build number, which starts from it. Duration formatting has its own parameterized suite
 * without a zone, since it splits a plain count of milliseconds. Expected values are written out
 * as literals, so they also serve as a record of the odd results that callers get.
 */
#include "foundation/prime/src/TimeUtil.h"

#include "foundation/prime/tests/UtcTimeZone.h"
#include "test_support/src/Printers.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace {

class TimeUtilTest : public testing::Test
{
protected:
    UtcTimeZone m_zone;
};

TEST_F(TimeUtilTest, ConvertsBetweenMillisAndDateTimes)
{
    const QDateTime epoch = TimeUtil::utcMillisToDateTime(0);
    EXPECT_EQ(epoch.timeZone(), QTimeZone::utc());
    EXPECT_EQ(epoch.offsetFromUtc(), 0);
    EXPECT_EQ(epoch, QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()));
    // A day holds 86400000 ms, and its last millisecond still belongs to it. Negative values must
    // round down, not toward zero: -1 is the last millisecond of 1969, while truncation would give
    // day 0, January 1, 1970.
    EXPECT_EQ(TimeUtil::toDate(86400000 - 1), QDate(1970, 1, 1));
    EXPECT_EQ(TimeUtil::toDate(86400000), QDate(1970, 1, 2));
    EXPECT_EQ(TimeUtil::toDate(-1), QDate(1969, 12, 31));
    EXPECT_EQ(TimeUtil::toUtcMillis(QDate(1970, 1, 2)), 86400000);
    EXPECT_EQ(TimeUtil::toUtcMillis(QDate(2026, 6, 16)), Q_INT64_C(1781568000000));
    // The round trip keeps the 123 ms, so the date-time carries the full precision.
    EXPECT_EQ(TimeUtil::toUtcMillis(TimeUtil::utcMillisToDateTime(1781613451123)), 1781613451123);
}

TEST_F(TimeUtilTest, UtcConversionsIgnoreTheLocalZone)
{
    const UtcTimeZone plusFive(QByteArrayLiteral("XYZ-5"));
    // With local time five hours ahead, 86399999 would already be January 2, local midnight of
    // January 2 would be 68400000, and the epoch would print as 05:00. Each check fails if the
    // local zone slips in.
    EXPECT_EQ(TimeUtil::toDate(86400000 - 1), QDate(1970, 1, 1));
    EXPECT_EQ(TimeUtil::toUtcMillis(QDate(1970, 1, 2)), 86400000);
    EXPECT_EQ(TimeUtil::formatDateTime(0, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
        QStringLiteral("1970-01-01 00:00:00.000"));
}

TEST_F(TimeUtilTest, FormatsDateTimeWithEnglishNames)
{
    const QLocale previousLocale;
    // French is the default here, so a formatter that used the default locale would write other
    // day and month names.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(
        TimeUtil::formatDateTime(1781613451123, QStringLiteral("dddd, d MMMM yyyy HH:mm:ss.zzz")),
        QStringLiteral("Tuesday, 16 June 2026 12:37:31.123"));
    EXPECT_EQ(
        TimeUtil::formatDateTime(0, QStringLiteral("ddd MMM d")), QStringLiteral("Thu Jan 1"));
    QLocale::setDefault(previousLocale);
}

TEST_F(TimeUtilTest, LeadingZeros)
{
    struct Case
    {
        qint64 value;
        int width;
        QString text;
    };
    const QList<Case> cases = {
        { 7, 3, QStringLiteral("007") },
        { 1234, 2, QStringLiteral("1234") },
        { 0, 0, QStringLiteral("0") },
        { 5, -1, QStringLiteral("5") },
        { 42, 2, QStringLiteral("42") },
        // The zeros stand before the minus sign.
        { -7, 4, QStringLiteral("00-7") },
    };
    // The width is a minimum for the whole text, sign included: 1234 at width 2 is not cut, a
    // width of 0 or -1 adds nothing, and -7 at width 4 has two characters and gets two zeros.
    for (const Case& c : cases)
        EXPECT_EQ(TimeUtil::toStringWithLeadingZeros(c.value, c.width), c.text) << c.value;
}

struct DurationCase
{
    // Becomes the test's name through the generator at the end of the suite, so it must be unique
    // and made of letters, digits or underscores.
    const char* label;
    qint64 ms;
    QString format;
    QString text;
};

class TimeUtilDurationTest : public testing::TestWithParam<DurationCase>
{
};

TEST_P(TimeUtilDurationTest, ReplacesPlaceholders)
{
    const DurationCase& c = GetParam();
    EXPECT_EQ(TimeUtil::formatDuration(c.ms, c.format), c.text);
}

// Each part is the remainder after the larger units, even if the format leaves those out: 90000000
// ms is 25 hours, so "hh:mm" gives 01:00 and the day is lost. Placeholders are replaced wherever
// their letters stand, so "seconds" at 61000 ms becomes 1, econ, 0 for d and 1 for s. "zz" is not
// a width of its own, and each z gives a 5. In a negative duration every part has its own sign,
// padded as in LeadingZeros: -4 at width 3 is "0-4".
INSTANTIATE_TEST_SUITE_P(Cases, TimeUtilDurationTest,
    testing::Values(
        DurationCase { "dayDropped", 90000000, QStringLiteral("hh:mm"), QStringLiteral("01:00") },
        DurationCase {
            "millis", 3723004, QStringLiteral("h:mm:ss.zzz"), QStringLiteral("1:02:03.004") },
        DurationCase { "allDayWidths", 90061001, QStringLiteral("d dd ddd dddd"),
            QStringLiteral("1 01 001 0001") },
        DurationCase { "fullForm", 90061001, QStringLiteral("dd:hh:mm:ss.zzz"),
            QStringLiteral("01:01:01:01.001") },
        DurationCase { "doubleZ", 5, QStringLiteral("zz"), QStringLiteral("55") },
        DurationCase { "lettersInsideWords", 61000, QStringLiteral("seconds: s"),
            QStringLiteral("1econ01: 1") },
        DurationCase {
            "negative", -3723004, QStringLiteral("h:mm:ss.zzz"), QStringLiteral("-1:-2:-3.0-4") },
        DurationCase { "noPlaceholders", 12345, QStringLiteral("--"), QStringLiteral("--") },
        DurationCase { "zero", 0, QStringLiteral("hh:mm:ss"), QStringLiteral("00:00:00") }),
    [](const testing::TestParamInfo<DurationCase>& info) { return std::string(info.param.label); });

TEST_F(TimeUtilTest, FormatsUptimeFromLargestPart)
{
    struct Case
    {
        qint64 ms;
        QString text;
    };
    // Output starts at the largest part that is not zero and then keeps every smaller one, zero or
    // not: 60000 gives 1m:0s:0z. Zero has no such part and gives an empty text. Unlike
    // formatDuration, the sign stands once, at the front. The smallest qint64 has no positive
    // counterpart in that type, so negating the whole value before splitting it would overflow.
    const QList<Case> cases = {
        { 0, QString() },
        { 1500, QStringLiteral("1s:500z") },
        { 999, QStringLiteral("999z") },
        { 1000, QStringLiteral("1s:0z") },
        { 60000, QStringLiteral("1m:0s:0z") },
        { 3600000, QStringLiteral("1h:0m:0s:0z") },
        { 86400000, QStringLiteral("1d:0h:0m:0s:0z") },
        { 90061001, QStringLiteral("1d:1h:1m:1s:1z") },
        { -250, QStringLiteral("-250z") },
        { -90061001, QStringLiteral("-1d:1h:1m:1s:1z") },
        { std::numeric_limits<qint64>::min(), QStringLiteral("-106751991167d:7h:12m:55s:808z") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeUtil::formatUptime(c.ms), c.text) << c.ms;
}

TEST_F(TimeUtilTest, ReadsBuildTimestamps)
{
    EXPECT_EQ(TimeUtil::timestampToDateTime(QStringLiteral("Wed Dec 16 18:37:31 2026")),
        QDateTime(QDate(2026, 12, 16), QTime(18, 37, 31)));
    // A day padded with a blank reads like one with a single blank.
    const QDateTime padded
        = TimeUtil::timestampToDateTime(QStringLiteral("Tue Dec  1 09:05:07 2026"));
    EXPECT_TRUE(padded.isValid());
    EXPECT_EQ(padded, TimeUtil::timestampToDateTime(QStringLiteral("Tue Dec 1 09:05:07 2026")));
    EXPECT_EQ(padded, QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7)));
    // The number is made of two digits each for year, month, day and hour: 26, 12, 16, 18. Minutes
    // and seconds are dropped, so two builds within the same hour get the same number.
    EXPECT_EQ(
        TimeUtil::timestampToBuildNumber(QStringLiteral("Wed Dec 16 18:37:31 2026")), 26121618);
    EXPECT_EQ(
        TimeUtil::timestampToBuildNumber(QStringLiteral("Tue Dec  1 09:05:07 2026")), 26120109);

    // Text that doesn't parse gives an invalid date-time and the build number 0. The last entry
    // has the right shape but an hour of 25, so the range of the fields counts too.
    for (const QString& bad : { QString(), QStringLiteral("garbage"),
             QStringLiteral("2026-12-16 18:37:31"), QStringLiteral("Wed Dec 16 25:37:31 2026") }) {
        EXPECT_FALSE(TimeUtil::timestampToDateTime(bad).isValid()) << bad.toStdString();
        EXPECT_EQ(TimeUtil::timestampToBuildNumber(bad), 0) << bad.toStdString();
    }
}

TEST_F(TimeUtilTest, BuildNumberIsInUtc)
{
    // The timestamp is local time: five hours east of UTC, 18:37 is 13:37 UTC.
    const UtcTimeZone plusFive(QByteArrayLiteral("XYZ-5"));
    EXPECT_EQ(
        TimeUtil::timestampToBuildNumber(QStringLiteral("Wed Dec 16 18:37:31 2026")), 26121613);
    // Before 05:00 local time the UTC date is the day before.
    EXPECT_EQ(
        TimeUtil::timestampToBuildNumber(QStringLiteral("Tue Dec  1 04:05:07 2026")), 26113023);
}

} // namespace
