/*
 * Holds the logger settings as a value that is compared, printed and carried as hex text. A
 * configuration is either null, with its outputs off, or built from arguments, whose two file
 * limits are clamped on the way in. Decoding ends in that same clamping constructor, so limits
 * read from text obey the same ranges as those given in code.
 */
#include "foundation/application_logger/src/ApplicationLoggerConfig.h"

#include "foundation/application_logger/src/impl/ConfigUtil.h"

#include <algorithm>

namespace {
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

ApplicationLoggerConfig::ApplicationLoggerConfig()
    : m_isNull(true)
    , m_writeLogEventsToSystemConsole(false)
    , m_writeLogEventsToLogFile(false)
    , m_logSeverity(LogSeverity::Critical)
    , m_logFileMaximumSizeInBytes(0)
    , m_logFilesMaximumNumber(0)
    , m_isLogFilterEnabled(false)
{ }

// Out-of-range limits are adjusted without a message: a size of 500 becomes 1048576 and a count of
// 2000 becomes 1024. Callers that need the effective limits must read them back through the
// getters.
ApplicationLoggerConfig::ApplicationLoggerConfig(bool writeLogEventsToSystemConsole,
    bool writeLogEventsToLogFile, const LogSeverity& logSeverity, qint64 logFileMaximumSizeInBytes,
    int logFilesMaximumNumber, bool isLogFilterEnabled, const QString& logEventFilterConfig,
    const QString& logFilesDirectory)
    : m_isNull(false)
    , m_writeLogEventsToSystemConsole(writeLogEventsToSystemConsole)
    , m_writeLogEventsToLogFile(writeLogEventsToLogFile)
    , m_logSeverity(logSeverity)
    , m_logFileMaximumSizeInBytes(
          std::clamp(logFileMaximumSizeInBytes, MinLogFileSizeInBytes, MaxLogFileSizeInBytes))
    , m_logFilesMaximumNumber(
          std::clamp(logFilesMaximumNumber, MinLogFilesNumber, MaxLogFilesNumber))
    , m_isLogFilterEnabled(isLogFilterEnabled)
    , m_logEventFilterConfig(logEventFilterConfig)
    , m_logFilesDirectory(logFilesDirectory)
{ }

// Debug has the highest severity value, so with the filter off every severity passes.
ApplicationLoggerConfig ApplicationLoggerConfig::defaultConfiguration()
{
    return ApplicationLoggerConfig(
        true, true, LogSeverity::Debug, MinLogFileSizeInBytes, 10, false, QString(), QString());
}

// m_isNull is left out, yet a null configuration never equals one built from arguments: its limits
// are 0, which the clamps rule out.
bool ApplicationLoggerConfig::operator==(const ApplicationLoggerConfig& other) const
{
    return m_writeLogEventsToSystemConsole == other.m_writeLogEventsToSystemConsole
        && m_writeLogEventsToLogFile == other.m_writeLogEventsToLogFile
        && m_logSeverity.value() == other.m_logSeverity.value()
        && m_logFileMaximumSizeInBytes == other.m_logFileMaximumSizeInBytes
        && m_logFilesMaximumNumber == other.m_logFilesMaximumNumber
        && m_isLogFilterEnabled == other.m_isLogFilterEnabled
        && m_logEventFilterConfig == other.m_logEventFilterConfig
        && m_logFilesDirectory == other.m_logFilesDirectory;
}

// The null flag is not printed; a null configuration shows as false, Critical and limits of 0.
QString ApplicationLoggerConfig::toString() const
{
    return QStringLiteral("ApplicationLoggerConfig[m_writeLogEventsToSystemConsole=")
        + boolText(m_writeLogEventsToSystemConsole) + QStringLiteral(", m_writeLogEventsToLogFile=")
        + boolText(m_writeLogEventsToLogFile) + QStringLiteral(", m_logSeverity=")
        + m_logSeverity.name() + QStringLiteral(", m_logFileMaximumSizeInBytes=")
        + QString::number(m_logFileMaximumSizeInBytes)
        + QStringLiteral(" , m_logFilesMaximumNumber=") + QString::number(m_logFilesMaximumNumber)
        + QStringLiteral(" , m_isLogFilterEnabled=") + boolText(m_isLogFilterEnabled)
        + QStringLiteral(" , m_logEventFilterConfig=") + m_logEventFilterConfig
        + QStringLiteral(", m_logFilesDirectory=") + m_logFilesDirectory + QLatin1Char(']');
}

// The directory is not part of the hex text, so a configuration read back through fromHex() lacks
// it.
QString ApplicationLoggerConfig::toHex() const
{
    return application_logger_impl::ConfigUtil::toHex(*this);
}

ApplicationLoggerConfig ApplicationLoggerConfig::fromHex(const QString& hex)
{
    return application_logger_impl::ConfigUtil::fromHex(hex);
}
