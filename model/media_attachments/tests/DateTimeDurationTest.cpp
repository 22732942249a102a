/*
 * Pins the value made of a start time and a length, both in milliseconds: its 16-byte stored form,
 * its null form and its texts. Expected date texts are built with Qt at run time because the start
 * is shown in local time, so a fixed string would depend on the time zone of the machine.
 */
#include "model/media_attachments/src/DateTimeDuration.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

TEST(DateTimeDurationTest, WorkedExampleByteForm)
{
    const DateTimeDuration value(1, 1800000);
    // Two 64-bit numbers, low byte first: 1, then 1800000, which is 0x1B7740 and so begins 40 77
    // 1B.
    EXPECT_EQ(value.toByteArray(),
        QByteArray::fromHex("0100000000000000"
                            "40771B0000000000"));
    EXPECT_EQ(DateTimeDuration::fromByteArray(value.toByteArray()), value);
}

TEST(DateTimeDurationTest, RoundTrips)
{
    // The null value and (0, 0) are both listed because they must stay distinct after reading; the
    // last pair uses the limits of qint64.
    for (const DateTimeDuration& value : { DateTimeDuration(), DateTimeDuration(0, 0),
             DateTimeDuration(-1, -1), DateTimeDuration(1'700'000'000'000, 3'600'000),
             DateTimeDuration(
                 std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()) }) {
        test_support::LogCapture capture;
        EXPECT_EQ(DateTimeDuration::fromByteArray(value.toByteArray()), value)
            << value.toDebugString().toStdString();
        EXPECT_TRUE(capture.texts().isEmpty());
    }
    EXPECT_TRUE(DateTimeDuration().toByteArray().isEmpty());
}

TEST(DateTimeDurationTest, WrongLengthsReadAsNullWithOneMessage)
{
    // Length 0 is not listed since it is the form of the null value. 8 would be a single number,
    // and 15 and 17 miss the right length by one.
    for (const int length : { 1, 8, 15, 17, 32 }) {
        test_support::LogCapture capture;
        EXPECT_TRUE(DateTimeDuration::fromByteArray(QByteArray(length, '\0')).isNull()) << length;
        EXPECT_EQ(capture.criticalCount(
                      QStringLiteral("Wrong serializedForm.length() ") + QString::number(length)),
            1);
        EXPECT_EQ(capture.texts().size(), 1);
    }
}

TEST(DateTimeDurationTest, SixteenZeroBytesAreNotNull)
{
    // Null is told by an empty form and not by zero contents.
    const DateTimeDuration value = DateTimeDuration::fromByteArray(QByteArray(16, '\0'));
    EXPECT_FALSE(value.isNull());
    EXPECT_EQ(value.dateTimeUtcMillis(), 0);
    EXPECT_EQ(value.durationMillis(), 0);
    EXPECT_NE(value, DateTimeDuration());
    EXPECT_EQ(value, DateTimeDuration(0, 0));
}

TEST(DateTimeDurationTest, DurationIsATimeOfDayOnlyWithinOneDay)
{
    EXPECT_EQ(DateTimeDuration(0, 0).duration(), QTime(0, 0));
    EXPECT_EQ(DateTimeDuration(0, 5'400'000).duration(), QTime(1, 30));
    // The last millisecond of a day is the largest length that QTime can hold; 86'400'000 is
    // already a full day.
    EXPECT_EQ(DateTimeDuration(0, 86'399'999).duration(), QTime(23, 59, 59, 999));
    EXPECT_FALSE(DateTimeDuration(0, 86'400'000).duration().isValid());
    EXPECT_FALSE(DateTimeDuration(0, -1).duration().isValid());
    // The low 32 bits of this length are 90 minutes; it must still be refused.
    EXPECT_FALSE(DateTimeDuration(0, (qint64(1) << 32) + 5'400'000).duration().isValid());
}

TEST(DateTimeDurationTest, FormattedStringEndsWithTheDuration)
{
    const QString text = DateTimeDuration(0, 5'400'000).toFormattedString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(", 01:30"))) << text.toStdString();
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(0);
    EXPECT_EQ(text,
        QLocale::c().toString(start, QStringLiteral("MMM dd, yyyy HH:mm AP"))
            + QStringLiteral(", 01:30"));
}

TEST(DateTimeDurationTest, DebugString)
{
    EXPECT_EQ(DateTimeDuration().toDebugString(), QStringLiteral("DateTimeDuration[Null]"));
    EXPECT_EQ(DateTimeDuration(1, 1800000).toDebugString(),
        QStringLiteral("DateTimeDuration[m_dateTimeUtcMillis=1 (")
            + QDateTime::fromMSecsSinceEpoch(1).toString()
            + QStringLiteral("), m_durationMillis=1800000]"));
}

TEST(DateTimeDurationTest, StartIsLocalTime)
{
    EXPECT_EQ(
        DateTimeDuration(1'700'000'000'000, 0).dateTime().toMSecsSinceEpoch(), 1'700'000'000'000);
    // The stored milliseconds count from the UTC epoch; only the presentation is local.
    EXPECT_EQ(DateTimeDuration(0, 0).dateTime().timeSpec(), Qt::LocalTime);
}
