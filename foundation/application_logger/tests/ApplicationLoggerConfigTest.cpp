/*
 * Checks the severity values, the limits a configuration clamps, and its byte and hex forms. The
 * encoding tests go from a fixed byte string to round trips and then to damaged input, where the
 * expected result is a null configuration rather than an error code. LogCapture collects the
 * critical messages that fallbacks emit, so a test can check both the substituted value and its
 * report.
 */
#include "foundation/application_logger/src/ApplicationLoggerConfig.h"
#include "foundation/application_logger/src/impl/ConfigUtil.h"

#include "test_support/src/LogCapture.h"

#include <gtest/gtest.h>

using application_logger_impl::ConfigUtil;
using test_support::LogCapture;

TEST(LogSeverity, NamesAndFallbacks)
{
    EXPECT_EQ(LogSeverity::all().size(), 5);
    QStringList names;
    for (const LogSeverity& severity : LogSeverity::all())
        names.append(severity.name());
    EXPECT_EQ(names, QStringList({ "Fatal", "Critical", "Warning", "Info", "Debug" }));

    LogCapture capture;
    EXPECT_EQ(LogSeverity::fromInt(3).value(), LogSeverity::Info);
    EXPECT_EQ(LogSeverity::fromInt(9).value(), LogSeverity::Debug);
    // The cast creates a value without an enumerator: the name falls back to its number, and a
    // second message is logged, this time with the value in quotes.
    EXPECT_EQ(LogSeverity(static_cast<LogSeverity::Value>(7)).name(), "7");
    EXPECT_EQ(capture.texts(QtCriticalMsg),
        QStringList({ "Unexpected value: 9", "Unexpected m_value: \"7\"" }));
}

TEST(ApplicationLoggerConfig, ClampsItsLimits)
{
    struct Case
    {
        qint64 size;
        int number;
        qint64 expectedSize;
        int expectedNumber;
    };
    // The first two rows hit the lower and upper bounds, 1 MiB and 1 GiB for the size, 1 and 1024
    // for the number; in the last row just the negative number is raised.
    const Case cases[] = {
        { 0, 0, 1048576, 1 },
        { 5000000000LL, 5000, 1073741824, 1024 },
        { 2000000, -3, 2000000, 1 },
    };
    for (const Case& c : cases) {
        const ApplicationLoggerConfig config(
            true, false, LogSeverity::Info, c.size, c.number, false, QString(), QString());
        EXPECT_EQ(config.logFileMaximumSizeInBytes(), c.expectedSize);
        EXPECT_EQ(config.logFilesMaximumNumber(), c.expectedNumber);
    }
    // A default-constructed configuration bypasses the clamping and keeps size 0.
    const ApplicationLoggerConfig null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.logFileMaximumSizeInBytes(), 0);
    EXPECT_EQ(null.logSeverity().value(), LogSeverity::Critical);
}

TEST(ApplicationLoggerConfig, ByteFormOfTheDefaultConfiguration)
{
    const QByteArray bytes
        = ConfigUtil::toByteArray(ApplicationLoggerConfig::defaultConfiguration());
    // Numbers are little-endian: 0a000000 is the 10 files that toString() shows below.
    EXPECT_EQ(bytes,
        QByteArray::fromHex("01010104"
                            "0000100000000000"
                            "0a000000"
                            "00"
                            "00000000"));
    EXPECT_EQ(ApplicationLoggerConfig::defaultConfiguration().toString(),
        "ApplicationLoggerConfig[m_writeLogEventsToSystemConsole=true, "
        "m_writeLogEventsToLogFile=true, m_logSeverity=Debug, "
        "m_logFileMaximumSizeInBytes=1048576 , m_logFilesMaximumNumber=10 , "
        "m_isLogFilterEnabled=false , m_logEventFilterConfig=, m_logFilesDirectory=]");
}

TEST(ApplicationLoggerConfig, RoundTripsAndRefusesDamagedForms)
{
    const ApplicationLoggerConfig config(false, true, LogSeverity::Warning, 3000000, 7, true,
        QStringLiteral("Foo::*\n# Ünïcode"), QString());
    EXPECT_EQ(ConfigUtil::fromByteArray(ConfigUtil::toByteArray(config)), config);
    EXPECT_EQ(ApplicationLoggerConfig::fromHex(config.toHex()), config);
    EXPECT_EQ(ApplicationLoggerConfig::fromHex(config.toHex().toUpper()), config);

    // Differs from its decoded copy in the directory, which does not survive the byte form.
    const ApplicationLoggerConfig withDirectory(false, true, LogSeverity::Warning, 3000000, 7, true,
        QString(), QStringLiteral("/var/log/x"));
    EXPECT_NE(ConfigUtil::fromByteArray(ConfigUtil::toByteArray(withDirectory)), withDirectory);

    // Decoding clamps as construction does, so the null configuration comes back with the minimum
    // limits, 1048576 and 1.
    const ApplicationLoggerConfig decodedNull
        = ConfigUtil::fromByteArray(ConfigUtil::toByteArray(ApplicationLoggerConfig()));
    EXPECT_EQ(decodedNull.logFileMaximumSizeInBytes(), 1048576);
    EXPECT_EQ(decodedNull.logFilesMaximumNumber(), 1);

    const QByteArray good = ConfigUtil::toByteArray(config);
    QByteArray wrongVersion = good;
    wrongVersion[0] = 2;
    // In turn: one byte short, one byte too many, an unknown version, a cut one byte before the 21
    // that even an empty filter text needs, and no bytes.
    for (const QByteArray& damaged :
        { good.left(good.size() - 1), good + "x", wrongVersion, good.left(20), QByteArray() }) {
        const ApplicationLoggerConfig decoded = ConfigUtil::fromByteArray(damaged);
        EXPECT_TRUE(decoded.isNull());
        EXPECT_EQ(decoded, ApplicationLoggerConfig());
    }

    LogCapture capture;
    QByteArray badSeverity
        = ConfigUtil::toByteArray(ApplicationLoggerConfig::defaultConfiguration());
    // Byte 3 holds the severity; a bad one does not void the rest but falls back to Debug.
    badSeverity[3] = 9;
    EXPECT_EQ(ConfigUtil::fromByteArray(badSeverity).logSeverity().value(), LogSeverity::Debug);
    EXPECT_EQ(capture.count(QtCriticalMsg, QStringLiteral("Unexpected value: 9")), 1);
}

TEST(ApplicationLoggerConfig, HexDecoding)
{
    LogCapture capture;
    EXPECT_EQ(ApplicationLoggerConfig::fromHex(QStringLiteral("0")), ApplicationLoggerConfig());
    EXPECT_EQ(capture.texts(QtCriticalMsg), QStringList { "Wrong hexEncoded arg: \"0\"" });
    capture.clear();
    EXPECT_TRUE(ApplicationLoggerConfig::fromHex(QString()).isNull());
    EXPECT_TRUE(capture.texts().isEmpty());

    // A failed decode must leave the output as it was, whereas empty input succeeds and clears it.
    QByteArray out = "keep";
    EXPECT_FALSE(ConfigUtil::fromHex(QByteArray("zz"), &out));
    EXPECT_EQ(out, "keep");
    EXPECT_TRUE(ConfigUtil::fromHex(QByteArray("0aFf"), &out));
    EXPECT_EQ(out, QByteArray::fromHex("0aff"));
    EXPECT_TRUE(ConfigUtil::fromHex(QByteArray(), &out));
    EXPECT_TRUE(out.isEmpty());

    // The size limit is raised from 0 to 1048576 here but stays 0 in the null configuration.
    ApplicationLoggerConfig nonNull(
        false, false, LogSeverity::Critical, 0, 0, false, QString(), QString());
    EXPECT_FALSE(nonNull.isNull());
    EXPECT_NE(nonNull, ApplicationLoggerConfig()) << "the limits differ once clamped";
}
