/*
 * Writes crash reports as separate text files and finds, lists and removes them again. handle()
 * builds the path from the reports directory and a name made from the current UTC time; listing
 * and removal recognise files by that same name form, so the two must stay in step.
 */
#include "foundation/application_logger/src/impl/CrashReportUtil.h"

#include "foundation/application_logger/src/impl/LogFileUtil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

namespace application_logger_impl {

QDir CrashReportUtil::crashReportsDir()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!appData.isEmpty()) {
        const QString path = QDir::toNativeSeparators(appData + QStringLiteral("/crash_reports"));
        // mkpath() also succeeds for an existing directory; if it fails, the current directory
        // serves instead.
        if (QDir().mkpath(path))
            return QDir(path);
    }
    return QDir(QDir::toNativeSeparators(QDir::currentPath()));
}

QString CrashReportUtil::createCrashReportFileName()
{
    // Has a resolution of one second: 14:07:09 gives a name ending in 14-07-09.log.
    return QStringLiteral("crash-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("dd-MM-yyyy-hh-mm-ss"))
        + QStringLiteral(".log");
}

bool CrashReportUtil::isCrashReportFileName(const QString& fileName)
{
    static const QRegularExpression form(
        QStringLiteral("^crash-\\d{2}-\\d{2}-\\d{4}-\\d{2}-\\d{2}-\\d{2}\\.log$"));
    return form.match(fileName).hasMatch();
}

QList<QFileInfo> CrashReportUtil::crashReportFilesListedByTime()
{
    QList<QFileInfo> result;
    for (const QFileInfo& file :
        filesSortedByModificationTimeAsc(crashReportsDir(), QStringLiteral(".log"))) {
        // The directory may be the current one with unrelated .log files in it, and
        // removeAllCrashReportFiles() deletes whatever this list holds.
        if (isCrashReportFileName(file.fileName()))
            result.append(file);
    }
    return result;
}

void CrashReportUtil::removeAllCrashReportFiles()
{
    for (const QFileInfo& file : crashReportFilesListedByTime())
        QFile::remove(file.absoluteFilePath());
}

void CrashReportUtil::handle(const QString& report)
{
    const QString path
        = crashReportsDir().absolutePath() + QLatin1Char('/') + createCrashReportFileName();
    QFile file(path);
    // Append keeps an earlier report when two fall in the same second and share a name. A failed
    // open ends the call without writing or logging anything.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | QIODevice::Append))
        return;
    QByteArray content;
    content += "Please, send this crash report to application manufacturer.\r\n\r\n";
    content
        += "Timestamp: " + QDateTime::currentDateTimeUtc().toString(Qt::TextDate).toUtf8() + "\r\n";
    content += "Application: " + QCoreApplication::applicationName().toUtf8() + "\r\n";
    content += "Version: " + QCoreApplication::applicationVersion().toUtf8() + "\r\n";
    content += "Platform: " + QSysInfo::prettyProductName().toUtf8() + "\r\n\r\n";
    content += report.toUtf8();
    file.write(content);
    file.flush();
    file.close();
    qDebug() << "Wrote new Crash Report by path: " << path;
}

} // namespace application_logger_impl
