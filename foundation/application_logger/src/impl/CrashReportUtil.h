#pragma once

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace application_logger_impl {

/// Crash report files in the data location's "/crash_reports". Takes no lock.
class CrashReportUtil
{
public:
    static QDir crashReportsDir();
    static QString createCrashReportFileName();
    static bool isCrashReportFileName(const QString& fileName);
    static QList<QFileInfo> crashReportFilesListedByTime();
    static void removeAllCrashReportFiles();
    /// Writes (appends) one crash report file for the report text as received.
    static void handle(const QString& report);
};

} // namespace application_logger_impl
