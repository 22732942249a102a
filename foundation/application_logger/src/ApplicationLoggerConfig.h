#pragma once

#include "foundation/application_logger/src/LogSeverity.h"

#include <QString>

/// Where log events go, which severities pass, the log file limits and the optional filter
/// on the emitting function.
class ApplicationLoggerConfig
{
public:
    static constexpr qint64 MinLogFileSizeInBytes = 1048576;
    static constexpr qint64 MaxLogFileSizeInBytes = 1073741824;
    static constexpr int MinLogFilesNumber = 1;
    static constexpr int MaxLogFilesNumber = 1024;

    /// Console and file output off, severity Critical, limits 0 (not clamped).
    ApplicationLoggerConfig();
    /// The size is clamped to [1 MiB, 1 GiB], the number of files to [1, 1024].
    ApplicationLoggerConfig(bool writeLogEventsToSystemConsole, bool writeLogEventsToLogFile,
        const LogSeverity& logSeverity, qint64 logFileMaximumSizeInBytes, int logFilesMaximumNumber,
        bool isLogFilterEnabled, const QString& logEventFilterConfig,
        const QString& logFilesDirectory);

    static ApplicationLoggerConfig defaultConfiguration();

    bool isNull() const { return m_isNull; }
    bool writeLogEventsToSystemConsole() const { return m_writeLogEventsToSystemConsole; }
    bool writeLogEventsToLogFile() const { return m_writeLogEventsToLogFile; }
    const LogSeverity& logSeverity() const { return m_logSeverity; }
    qint64 logFileMaximumSizeInBytes() const { return m_logFileMaximumSizeInBytes; }
    int logFilesMaximumNumber() const { return m_logFilesMaximumNumber; }
    bool isLogFilterEnabled() const { return m_isLogFilterEnabled; }
    const QString& logEventFilterConfig() const { return m_logEventFilterConfig; }
    const QString& logFilesDirectory() const { return m_logFilesDirectory; }

    /// Compares every field but the null flag.
    bool operator==(const ApplicationLoggerConfig& other) const;
    bool operator!=(const ApplicationLoggerConfig& other) const { return !(*this == other); }
    QString toString() const;
    QString toHex() const;
    static ApplicationLoggerConfig fromHex(const QString& hex);

private:
    bool m_isNull;
    bool m_writeLogEventsToSystemConsole;
    bool m_writeLogEventsToLogFile;
    LogSeverity m_logSeverity;
    qint64 m_logFileMaximumSizeInBytes;
    qint32 m_logFilesMaximumNumber;
    bool m_isLogFilterEnabled;
    QString m_logEventFilterConfig;
    QString m_logFilesDirectory;
};
