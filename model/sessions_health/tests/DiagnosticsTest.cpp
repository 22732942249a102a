/*
 * Pins the exact log text and serialized bytes of three health value types, so a renamed,
 * reordered or re-encoded field fails here. Each type's reader is also fed incomplete or malformed
 * bytes where it has one, and a LogCapture shows whether the reader stayed quiet or logged a
 * critical message. TelemetrySnapshot falls back to a zero count, while
 * UserSessionDiagnosticSettings turns into its null value. The parameterised suite near the end
 * takes its bad settings bytes from two small helpers that write a list of bools with or without a
 * stray integer.
 */
#include "model/sessions_health/src/OrlimoServerHealth.h"
#include "model/sessions_health/src/TelemetrySnapshot.h"
#include "model/sessions_health/src/UserSessionDiagnosticSettings.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgMap.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

namespace {

// Gives the integer fields distinct values from 1 to 13, so two swapped fields would show up in
// the log text. Only the three CPU figures vary, because their number formatting is what the tests
// probe.
OrlimoServerHealth makeHealth(double totalCpu, double processCpu, double mainThreadCpu)
{
    return OrlimoServerHealth(
        1, 2, 3, 4, 5, 6, 7, 8, 9, totalCpu, processCpu, mainThreadCpu, 10, 11, 12, 13);
}

} // namespace

TEST(OrlimoServerHealthTest, LogFormLeavesOutFreeDiskSpace)
{
    // The CPU figures exercise six significant digits: a third prints as 0.333333, and 1e6, which
    // needs seven digits, switches to 1e+06.
    const OrlimoServerHealth health = makeHealth(12.5, 1.0 / 3.0, 1e6);
    EXPECT_FALSE(health.isNull());
    EXPECT_EQ(health.freeDiskSpaceInBytes(), 4);
    // The text goes from 3 straight to 5 because free disk space, which holds 4, is readable
    // through its getter but not logged.
    EXPECT_EQ(health.toString(),
        QStringLiteral("QString OrlimoServerHealth[m_serverUptimeInMillis=1, "
                       "m_samplingTimestampInMillis=2, m_totalDiskSpaceInBytes=3, "
                       "m_diskSpaceUsedByDatabaseInBytes=5, "
                       "m_diskSpaceUsedByAttachmentsInBytes=6, m_totalRamInBytes=7, "
                       "m_freeRamInBytes=8, m_ramUsedByCurrentProcessInBytes=9, "
                       "m_totalCpuUsageInPercents=12.5, "
                       "m_cpuUsageByCurrentProcessInPercents=0.333333, "
                       "m_cpuUsageByMainThreadInPercents=1e+06, "
                       "m_tcpDataInputInBytesPerSecond=10, m_tcpDataOutputInBytesPerSecond=11, "
                       "m_udpDataInputInBytesPerSecond=12, m_udpDataOutputInBytesPerSecond=13]"));
    // The comma after 100 matters: it proves that a whole number prints without a decimal part
    // such as ".0".
    EXPECT_TRUE(makeHealth(100, 0, 0).toString().contains(
        QStringLiteral("m_totalCpuUsageInPercents=100, ")));
}

TEST(OrlimoServerHealthTest, NullValue)
{
    // Getters of a null value answer zero, so only isNull() tells "no data" from a real reading of
    // zero.
    const OrlimoServerHealth health;
    EXPECT_TRUE(health.isNull());
    EXPECT_EQ(health.serverUptimeInMillis(), 0);
    EXPECT_EQ(health.totalCpuUsageInPercents(), 0.0);
    EXPECT_EQ(health.udpDataOutputInBytesPerSecond(), 0);
    EXPECT_EQ(health.toString(), QStringLiteral("QString OrlimoServerHealth[Null]"));
}

TEST(TelemetrySnapshotTest, ByteFormUsesKeyZero)
{
    // Int16 key 0, then a ByteArray holding the one-element list [Int32 7].
    EXPECT_EQ(TelemetrySnapshot(7).toByteArray(),
        QByteArray::fromHex("0400001805000000"
                            "0607000000"));
    // A default snapshot still writes its entry, with a count of zero, rather than producing empty
    // bytes.
    EXPECT_EQ(TelemetrySnapshot().toByteArray(),
        QByteArray::fromHex("0400001805000000"
                            "0600000000"));
}

TEST(TelemetrySnapshotTest, ReadsCountAndDefaults)
{
    ArgMap seven;
    seven.insertInt32(0, 7);
    // Holds the same 7 under key 1, so reading 0 back from it proves that the count is looked up
    // by key and not by position.
    ArgMap otherKey;
    otherKey.insertInt32(1, 7);
    {
        // A missing key and empty bytes both count as "zero connections" and must log nothing. The
        // inner block ends this capture before the next one starts.
        test_support::LogCapture capture;
        EXPECT_EQ(TelemetrySnapshot::fromByteArray(seven.toByteArray()).tcpConnectionCount(), 7);
        EXPECT_EQ(TelemetrySnapshot::fromByteArray(otherKey.toByteArray()).tcpConnectionCount(), 0);
        EXPECT_EQ(TelemetrySnapshot::fromByteArray(QByteArray()).tcpConnectionCount(), 0);
        EXPECT_TRUE(capture.texts().isEmpty());
    }
    test_support::LogCapture capture;
    // The explicit length keeps exactly two bytes. Unlike empty input, damaged input logs one
    // critical message, though the caller gets the same zero count.
    EXPECT_EQ(TelemetrySnapshot::fromByteArray(QByteArray("\x06\x01", 2)).tcpConnectionCount(), 0);
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Wrong serializedTelemetrySnapshot format")), 1);
}

TEST(TelemetrySnapshotTest, LogForm)
{
    EXPECT_EQ(TelemetrySnapshot(3).toString(),
        QStringLiteral("QString TelemetrySnapshot[m_tcpConnectionCount=3]"));
}

TEST(UserSessionDiagnosticSettingsTest, ByteFormIsThreeBools)
{
    EXPECT_EQ(UserSessionDiagnosticSettings(true, false, true).toByteArray(),
        QByteArray::fromHex("010101000101"));
    const UserSessionDiagnosticSettings value(false, true, true);
    EXPECT_EQ(UserSessionDiagnosticSettings::fromByteArray(value.toByteArray()), value);
}

TEST(UserSessionDiagnosticSettingsTest, NullWrittenReadsBackAsAllOff)
{
    // The byte form has no mark for null: a null value comes back as a non-null one with all three
    // switches off. Equality still tells the two apart.
    const UserSessionDiagnosticSettings read = UserSessionDiagnosticSettings::fromByteArray(
        UserSessionDiagnosticSettings().toByteArray());
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read, UserSessionDiagnosticSettings(false, false, false));
    EXPECT_NE(read, UserSessionDiagnosticSettings());
}

TEST(UserSessionDiagnosticSettingsTest, TwoElementsLeaveVideoEchoOff)
{
    // Only the third element may be absent; it then reads as false without a log message. A
    // missing first or second element is an error, as the BadBytes cases show.
    ArgList list;
    list.appendBool(true);
    list.appendBool(false);
    test_support::LogCapture capture;
    EXPECT_EQ(UserSessionDiagnosticSettings::fromByteArray(list.data()),
        UserSessionDiagnosticSettings(true, false, false));
    EXPECT_TRUE(capture.texts().isEmpty());

    // The same list grows to four elements: the third is now honoured, and the extra Int32 behind
    // it is ignored.
    list.appendBool(true);
    list.appendInt32(5);
    EXPECT_EQ(UserSessionDiagnosticSettings::fromByteArray(list.data()),
        UserSessionDiagnosticSettings(true, false, true));
}

// One malformed input: label is printed when a check fails, and errorText is the critical message
// that must be logged exactly once.
struct BadSettingsCase
{
    const char* label;
    QByteArray bytes;
    const char* errorText;
};

class UserSessionDiagnosticSettingsErrorTest : public testing::TestWithParam<BadSettingsCase>
{
};

// A failed read must give the null value, not a partly filled one, even when the first bools were
// readable.
TEST_P(UserSessionDiagnosticSettingsErrorTest, GivesNullAndLogsReaderError)
{
    const BadSettingsCase& c = GetParam();
    test_support::LogCapture capture;
    EXPECT_TRUE(UserSessionDiagnosticSettings::fromByteArray(c.bytes).isNull()) << c.label;
    EXPECT_EQ(capture.criticalCount(QString::fromUtf8(c.errorText)), 1) << c.label;
}

namespace {

QByteArray bools(std::initializer_list<bool> values)
{
    ArgList list;
    for (const bool value : values)
        list.appendBool(value);
    return list.data();
}

// Puts an Int32 right after the bools, so the element of the wrong type sits at the index equal to
// their number: { true } places it at index 1.
QByteArray boolsThenInt32(std::initializer_list<bool> values)
{
    ArgList list;
    for (const bool value : values)
        list.appendBool(value);
    list.appendInt32(1);
    return list.data();
}

} // namespace

// The index in each message is the first element that could not be read. "third not bool" fails
// although a missing third element is accepted: absence means off, but a present element must have
// the right type.
INSTANTIATE_TEST_SUITE_P(BadBytes, UserSessionDiagnosticSettingsErrorTest,
    testing::Values(BadSettingsCase { "empty", QByteArray(), "Cannot read bool by index 0" },
        BadSettingsCase { "one bool", bools({ true }), "Cannot read bool by index 1" },
        BadSettingsCase {
            "second not bool", boolsThenInt32({ true }), "Cannot read bool by index 1" },
        BadSettingsCase {
            "third not bool", boolsThenInt32({ true, true }), "Cannot read bool by index 2" },
        BadSettingsCase {
            "not a list", QByteArray("\x01", 1), "Cannot create ArgList from QByteArray" }),
    test_support::CaseName());

TEST(UserSessionDiagnosticSettingsTest, LogForm)
{
    EXPECT_EQ(UserSessionDiagnosticSettings().toString(),
        QStringLiteral("QString UserSessionDiagnosticSettings[Null]"));
    EXPECT_EQ(UserSessionDiagnosticSettings(true, false, true).toString(),
        QStringLiteral("QString UserSessionDiagnosticSettings[m_isVoiceEchoEnabled=true, "
                       "m_isScreenSharingEchoEnabled=false, m_isVideoEchoEnabled=true]"));
}
