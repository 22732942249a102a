/*
 * Appends lines to one process-wide log file and starts a new one when it grows past the
 * configured size. A write with no open file resolves the directory, creates a file named after
 * the current UTC time and then prunes old ones; later writes go straight to that file. A changed
 * directory therefore takes effect only once the current file has been closed.
 */
#include "foundation/application_logger/src/impl/LogFileUtil.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace application_logger_impl {

namespace {

const QString LogSuffix = QStringLiteral(".log");

QFile& currentLogFile()
{
    static QFile file;
    return file;
}

// mkpath also succeeds for a directory that already exists, so true means the directory is there.
bool makeDir(const QString& path) { return !path.isEmpty() && QDir().mkpath(path); }

} // namespace

QList<QFileInfo> filesSortedByModificationTimeAsc(const QDir& dir, const QString& suffix)
{
    QList<QFileInfo> result;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().endsWith(suffix))
            result.append(entry);
    }
    std::sort(result.begin(), result.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    return result;
}

QDir LogFileUtil::logsDir(const ApplicationLoggerConfig& config)
{
    const QString configured = QDir::toNativeSeparators(config.logFilesDirectory());
    if (makeDir(configured))
        return QDir(configured);
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!appData.isEmpty()) {
        const QString logs = QDir::toNativeSeparators(appData + QStringLiteral("/logs"));
        if (makeDir(logs))
            return QDir(logs);
    }
    return QDir(QDir::toNativeSeparators(QDir::currentPath()));
}

QList<QFileInfo> LogFileUtil::logFilesSortedByModificationTimeAsc(
    const ApplicationLoggerConfig& config)
{
    return filesSortedByModificationTimeAsc(logsDir(config), LogSuffix);
}

QString LogFileUtil::createLogFileName()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss-zzz"))
        + LogSuffix;
}

bool LogFileUtil::isLogFileName(const QString& fileName)
{
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{3}\\.log$"));
    return form.match(fileName).hasMatch();
}

void LogFileUtil::cleanupOldLogFiles(const ApplicationLoggerConfig& config)
{
    // Other files ending in ".log" are left out here, so they are neither counted nor deleted.
    QList<QFileInfo> own;
    for (const QFileInfo& file : logFilesSortedByModificationTimeAsc(config)) {
        if (isLogFileName(file.fileName()))
            own.append(file);
    }
    while (own.size() > config.logFilesMaximumNumber()) {
        QFile::remove(own.first().absoluteFilePath());
        own.removeFirst();
    }
}

void LogFileUtil::closeCurrentLogFile() { currentLogFile().close(); }

void LogFileUtil::write(const ApplicationLoggerConfig& config, const QByteArray& line)
{
    QFile& file = currentLogFile();
    // The size is checked before the write, so the line that crosses the limit still goes into the
    // old file and the next one opens a new file.
    if (file.isOpen() && file.size() > config.logFileMaximumSizeInBytes())
        file.close();
    if (!file.isOpen()) {
        file.setFileName(logsDir(config).absolutePath() + QLatin1Char('/') + createLogFileName());
        // NewOnly refuses a name that exists, so no earlier log is overwritten; Unbuffered hands a
        // line to the system without waiting for a flush.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | QIODevice::NewOnly))
            return;
        // The new file is already in the directory and counts: with a limit of 10, an eleventh
        // file removes the oldest.
        cleanupOldLogFiles(config);
    }
    // A failed write closes the file, so that the next line starts afresh in a new one.
    if (file.write(line) != line.size())
        file.close();
}

} // namespace application_logger_impl
