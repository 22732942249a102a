#pragma once

#include "foundation/application_logger/src/ApplicationLoggerConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace application_logger_impl {

/// The directory of size-rotated log files. write() and the cleanup run under the logger lock.
class LogFileUtil
{
public:
    /// The configured directory, else the data location's "/logs", else the current one;
    /// created as a side effect.
    static QDir logsDir(const ApplicationLoggerConfig& config);
    static QList<QFileInfo> logFilesSortedByModificationTimeAsc(
        const ApplicationLoggerConfig& config);
    /// Deletes the oldest of the logger's own files until the configured number remain.
    static void cleanupOldLogFiles(const ApplicationLoggerConfig& config);
    static void write(const ApplicationLoggerConfig& config, const QByteArray& line);

    /// Closes the current log file, so that the next line opens a new one.
    static void closeCurrentLogFile();
    static QString createLogFileName();
    static bool isLogFileName(const QString& fileName);
};

/// Lists the files of a directory with a name suffix, oldest modification first.
QList<QFileInfo> filesSortedByModificationTimeAsc(const QDir& dir, const QString& suffix);

} // namespace application_logger_impl
