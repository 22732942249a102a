/*
 * Tests the log tail kept in memory, the rotating log files and the crash reports. The file tests
 * work on real files in temporary directories and read the result back. The functions under test
 * are static, so the tests share their state: the current log file is closed before and after
 * writing, and XDG_DATA_HOME with the organization and application names steers the default
 * directories. Line lengths are round numbers, so that the point where a limit is passed can be
 * computed.
 */
#include "foundation/application_logger/src/impl/CrashReportUtil.h"
#include "foundation/application_logger/src/impl/LogFileUtil.h"
#include "foundation/application_logger/src/impl/LogTail.h"

#include "test_support/src/TempDir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace application_logger_impl;

namespace {

// The size limit is fixed at 1048576 bytes; just the directory and the number of files to keep
// vary between tests.
ApplicationLoggerConfig fileConfig(const QString& dir, int files = 50)
{
    return ApplicationLoggerConfig(
        false, true, LogSeverity::Debug, 1048576, files, false, QString(), dir);
}

void touch(const QString& path, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    // Written out before the time is set, because a write left until the file closes would change
    // the modification time again.
    file.flush();
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

TEST(LogTail, KeepsTheNewestMebibyte)
{
    LogTail tail;
    // A single piece larger than the whole limit is expected to leave the tail empty, not to be
    // cut to its last part.
    tail.append(QByteArray(2 * 1024 * 1024, 'a'));
    EXPECT_EQ(tail.size(), 0);
    EXPECT_TRUE(tail.join().isEmpty());

    const QByteArray line(98, 'b');
    for (int i = 0; i < 20000; ++i)
        tail.append(line + QByteArray::number(i % 10) + "\n");
    // Each line has 98 + 1 + 1 = 100 bytes and 1048576 / 100 leaves room for 10485 whole ones. The
    // last 76 bytes stay unused, as no line is kept in part.
    EXPECT_EQ(tail.size(), 10485 * 100);
    const QByteArray joined = tail.join();
    EXPECT_EQ(joined.size(), 1048500);
    EXPECT_TRUE(joined.endsWith(line + "9\n"));
}

TEST(LogFileUtil, RotatesAfterTheLineThatPassesTheLimit)
{
    test_support::TempDir dir;
    // A log file still open from an earlier test could take these lines in place of one in the new
    // directory.
    LogFileUtil::closeCurrentLogFile();
    const ApplicationLoggerConfig config = fileConfig(dir.path());
    const QByteArray line = QByteArray(98, 'l') + "\r\n";
    for (int i = 0; i < 10487; ++i)
        LogFileUtil::write(config, line);
    LogFileUtil::closeCurrentLogFile();

    const QList<QFileInfo> files = LogFileUtil::logFilesSortedByModificationTimeAsc(config);
    ASSERT_GE(files.size(), 2);
    qint64 total = 0;
    for (const QFileInfo& file : files) {
        EXPECT_TRUE(LogFileUtil::isLogFileName(file.fileName())) << file.fileName().toStdString();
        total += file.size();
    }
    EXPECT_EQ(files.first().size(), 10486 * 100) << "the line past 1 MiB is the file's last";
    // A second file opened within the same millisecond would lose its line: allow for it.
    EXPECT_GE(total, 10486 * 100);
    EXPECT_LE(total, 10487 * 100);
}

TEST(LogFileUtil, CleanupKeepsTheNewestOwnFilesOnly)
{
    test_support::TempDir dir;
    LogFileUtil::closeCurrentLogFile();
    // A day back, so that the file written below is newer than all of these.
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < 60; ++i) {
        const QString name = base.addSecs(i).toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss-zzz"))
            + QStringLiteral(".log");
        touch(dir.filePath(name), base.addSecs(i));
    }
    // Older than every other file here, so a cleanup that went by age alone would remove it first.
    touch(dir.filePath(QStringLiteral("server.log")), base.addSecs(-100));

    LogFileUtil::write(fileConfig(dir.path()), "new line\r\n");
    LogFileUtil::closeCurrentLogFile();
    const QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // The limit of 50 covers the new file and the 49 newest old ones, seconds 11 to 59; server.log
    // is not counted and makes it 51.
    EXPECT_EQ(names.size(), 51);
    EXPECT_TRUE(names.contains(QStringLiteral("server.log")));
    const QString oldestKept = base.addSecs(11).toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss-zzz"))
        + QStringLiteral(".log");
    EXPECT_TRUE(names.contains(oldestKept));
    EXPECT_FALSE(names.contains(base.addSecs(10).toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss-zzz"))
        + QStringLiteral(".log")));
}

TEST(LogFileUtil, DirectoryFallsBackToTheDataLocation)
{
    test_support::TempDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("TestOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("logtest"));
    test_support::TempDir dir;
    const QString blocker = dir.filePath(QStringLiteral("file"));
    touch(blocker, QDateTime::currentDateTimeUtc());
    // The parent is a regular file, so no directory can be created beneath it and the fallback has
    // to apply.
    const QDir logs = LogFileUtil::logsDir(fileConfig(blocker + QStringLiteral("/sub")));
    EXPECT_EQ(logs.absolutePath(), data.path() + QStringLiteral("/TestOrg/logtest/logs"));
    EXPECT_TRUE(logs.exists());
    EXPECT_EQ(LogFileUtil::logsDir(fileConfig(dir.filePath(QStringLiteral("a/b")))).absolutePath(),
        dir.filePath(QStringLiteral("a/b")));
    qunsetenv("XDG_DATA_HOME");
}

TEST(CrashReportUtil, WritesListsAndRemovesOnlyItsOwnFiles)
{
    test_support::TempDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("TestOrg"));
    QCoreApplication::setApplicationName(QStringLiteral("crashtest"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    const QDir dir = CrashReportUtil::crashReportsDir();
    EXPECT_EQ(dir.absolutePath(), data.path() + QStringLiteral("/TestOrg/crashtest/crash_reports"));
    touch(dir.filePath(QStringLiteral("notes.log")), QDateTime::currentDateTimeUtc());

    // Names taken before and after the two reports tell whether both fell into the same second.
    const QString nameBefore = CrashReportUtil::createCrashReportFileName();
    CrashReportUtil::handle(QStringLiteral("first\\n report"));
    CrashReportUtil::handle(QStringLiteral("second"));
    const QString nameAfter = CrashReportUtil::createCrashReportFileName();

    const QList<QFileInfo> reports = CrashReportUtil::crashReportFilesListedByTime();
    ASSERT_FALSE(reports.isEmpty());
    QByteArray all;
    for (const QFileInfo& report : reports) {
        QFile file(report.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Joined oldest first, the text reads the same whether the reports share one file or have
        // one each.
        all += file.readAll();
    }
    if (nameBefore == nameAfter) {
        EXPECT_EQ(reports.size(), 1) << "reports of one second share one file";
    }
    const QByteArray header
        = "Please, send this crash report to application manufacturer.\r\n\r\nTimestamp: ";
    EXPECT_TRUE(all.startsWith(header));
    EXPECT_TRUE(all.contains("\r\nApplication: crashtest\r\nVersion: 1.2.3\r\nPlatform: "));
    // The backslash and the n are two literal characters that must come through unchanged, and the
    // second report follows without a line break.
    EXPECT_TRUE(all.contains("\r\n\r\nfirst\\n reportPlease, send this"));
    EXPECT_TRUE(all.endsWith("\r\n\r\nsecond"));

    CrashReportUtil::removeAllCrashReportFiles();
    EXPECT_TRUE(CrashReportUtil::crashReportFilesListedByTime().isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("notes.log"))));
    EXPECT_TRUE(
        CrashReportUtil::isCrashReportFileName(QStringLiteral("crash-14-12-2026-22-29-42.log")));
    EXPECT_FALSE(CrashReportUtil::isCrashReportFileName(QStringLiteral("crash-14-12-2026.log")));
    qunsetenv("XDG_DATA_HOME");
}
