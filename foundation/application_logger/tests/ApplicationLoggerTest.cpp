/*
 * Exercises the process-wide logger through Qt's own logging macros and reads the results back
 * from the logEvent signal, the in-memory tail, the log files and the crash reports. Since the
 * logger outlives each test, the fixture points it at temporary directories and resets its
 * configuration afterwards; the tail may still hold earlier lines, so tests search it instead of
 * comparing it whole. The last test does without the fixture: it starts a child process that
 * crashes, then inspects the files left behind.
 */
#include "foundation/application_logger/src/ApplicationLogger.h"
#include "foundation/prime/src/ThreadSanitizer.h"

#include "test_support/src/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(crashCategory, "crash")
Q_LOGGING_CATEGORY(otherCategory, "other")

class ApplicationLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be set before the logger looks for crash reports, because the data location is
        // resolved from this variable and the two names below.
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("TestOrg"));
        QCoreApplication::setApplicationName(QStringLiteral("loggertest"));
        m_logger = ApplicationLogger::global();
        m_logger->removeAllCrashReportFiles();
    }
    void TearDown() override
    {
        // Runs while both temporary directories are still alive, so the logger stops using m_logs
        // before that member is destroyed.
        m_logger->setConfig(ApplicationLoggerConfig::defaultConfiguration());
        qunsetenv("XDG_DATA_HOME");
    }

    ApplicationLoggerConfig config(
        LogSeverity severity, bool filter = false, const QString& filterText = QString()) const
    {
        return ApplicationLoggerConfig(
            false, true, severity, 1048576, 50, filter, filterText, m_logs.path());
    }

    test_support::TempDir m_data;
    test_support::TempDir m_logs;
    ApplicationLogger* m_logger = nullptr;
};

} // namespace

TEST_F(ApplicationLoggerTest, FiltersBySeverityAndWritesAcceptedLinesEverywhere)
{
    m_logger->setConfig(config(LogSeverity::Info));
    // Attached after setConfig(), whose own announcements would otherwise be counted.
    QSignalSpy events(m_logger, &ApplicationLogger::logEvent);
    qDebug() << "dropped debug";
    qInfo() << "kept info";
    EXPECT_EQ(events.count(), 1);
    const QString tail = m_logger->logTail(-1);
    EXPECT_FALSE(tail.contains(QStringLiteral("dropped debug")));
    // "virtual void " stays in the short name: the class has no named namespace, and only a
    // leading "void " is stripped.
    EXPECT_TRUE(tail.contains(QStringLiteral(
        " INFO virtual void "
        "ApplicationLoggerTest_FiltersBySeverityAndWritesAcceptedLinesEverywhere_Test::TestBody:")))
        << tail.toStdString();
    EXPECT_TRUE(tail.endsWith(QStringLiteral(" - kept info\r\n")));
    EXPECT_EQ(m_logger->logTail(10), tail.left(10));

    QByteArray fileContent;
    for (const QFileInfo& file : m_logger->logFilesListedByTime()) {
        QFile f(file.absoluteFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fileContent += f.readAll();
    }
    EXPECT_TRUE(fileContent.contains("kept info\r\n"));
    EXPECT_FALSE(fileContent.contains("dropped debug"));
    EXPECT_EQ(m_logger->logDir().absolutePath(), m_logs.path());
}

TEST_F(ApplicationLoggerTest, SetConfigAnnouncesOnlyRealChanges)
{
    const ApplicationLoggerConfig first = config(LogSeverity::Debug);
    m_logger->setConfig(first);
    QSignalSpy events(m_logger, &ApplicationLogger::logEvent);
    // An equal configuration is ignored, so nothing is announced.
    m_logger->setConfig(first);
    EXPECT_EQ(events.count(), 0);

    // The filter is switched off, yet a different filter text alone counts as a change and
    // triggers the three announcements.
    m_logger->setConfig(config(LogSeverity::Debug, false, QStringLiteral("Foo::*")));
    ASSERT_EQ(events.count(), 3);
    EXPECT_EQ(
        events.at(0).at(0).value<LogEvent>().message(), "Logs write to a log files are:  ENABLED");
    EXPECT_EQ(events.at(1).at(0).value<LogEvent>().message(),
        QStringLiteral("Current Logs directory:  \"") + m_logs.path() + QLatin1Char('"'));
    EXPECT_EQ(events.at(2).at(0).value<LogEvent>().message(),
        QStringLiteral("Current Crash Reports directory:  \"")
            + m_logger->crashReportsDir().absolutePath() + QLatin1Char('"'));
    EXPECT_EQ(m_logger->config(), config(LogSeverity::Debug, false, QStringLiteral("Foo::*")));

    // A filter without patterns drops everything, the logger's own messages included.
    events.clear();
    m_logger->setConfig(config(LogSeverity::Debug, true, QStringLiteral("# nothing")));
    qWarning() << "filtered out";
    EXPECT_EQ(events.count(), 0);
}

TEST_F(ApplicationLoggerTest, CrashCategoryCriticalsBecomeCrashReports)
{
    // Critical lines fall below this threshold, which shows that crash reports do not depend on
    // the severity filter.
    m_logger->setConfig(config(LogSeverity::Fatal));
    // Category and severity must both fit: a warning in "crash" or a critical message elsewhere
    // leaves no report.
    qCWarning(crashCategory) << "a warning";
    qCCritical(otherCategory) << "another category";
    EXPECT_TRUE(m_logger->crashReportFilesListedByTime().isEmpty());

    qCCritical(crashCategory).noquote() << "the report";
    const QList<QFileInfo> reports = m_logger->crashReportFilesListedByTime();
    ASSERT_EQ(reports.size(), 1);
    QFile file(reports.first().absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("\r\n\r\nthe report"));
    EXPECT_FALSE(m_logger->logTail(-1).contains(QStringLiteral("the report")))
        << "severity Fatal drops the line but not the report";
}

TEST_F(ApplicationLoggerTest, LinesFromManyThreadsStayWhole)
{
    m_logger->setConfig(config(LogSeverity::Debug));
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on while the thread runs.
        threads.append(QThread::create([t] {
            for (int i = 0; i < 200; ++i)
                qInfo().noquote() << QStringLiteral("thread%1-line%2-").arg(t).arg(i)
                        + QString(50, QLatin1Char('x'));
        }));
        threads.last()->start();
    }
    for (QThread* thread : threads) {
        // A QThread must have finished before it is deleted.
        thread->wait();
        delete thread;
    }
    const QStringList lines
        = m_logger->logTail(-1).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int threadLines = 0;
    for (const QString& line : lines) {
        // Skips lines from earlier tests and the announcements of setConfig().
        if (!line.contains(QStringLiteral("-line")))
            continue;
        ++threadLines;
        EXPECT_TRUE(line.endsWith(QString(50, QLatin1Char('x')))) << line.toStdString();
        // A second "thread" would mean two messages had merged; the match is case-sensitive, so
        // the "Threads" in this test's name does not count.
        EXPECT_EQ(line.count(QStringLiteral("thread")), 1);
    }
    // Four threads times 200 lines. Even at 300 bytes a line that is 240000 bytes, within the
    // 1048576 that LogTail keeps, so none is dropped.
    EXPECT_EQ(threadLines, 800);
}

TEST(ApplicationLoggerCrash, ARealCrashLeavesACrashReportFile)
{
    test_support::TempDir data;
    test_support::TempDir logs;
    // The crash needs its own process, as it would otherwise end the test run.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    if (ThreadSanitizer::IsActive) {
        // The crash handler logs the report inside the signal handler, by design; the sanitizer
        // would report every call that is not async-signal-safe and stop the child at the first.
        environment.insert(QStringLiteral("TSAN_OPTIONS"),
            environment.value(QStringLiteral("TSAN_OPTIONS"))
                + QStringLiteral(" report_signal_unsafe=0"));
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LOGGER_CRASH_CHILD_PATH), { logs.path() });
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);

    // Organization and application name form the path below the data location; the child runs as
    // crashchild.
    const QDir reportsDir(data.path() + QStringLiteral("/TestOrg/crashchild/crash_reports"));
    const QStringList reports
        = reportsDir.entryList({ QStringLiteral("crash-*.log") }, QDir::Files);
    ASSERT_EQ(reports.size(), 1) << process.readAllStandardError().toStdString();
    QFile report(reportsDir.filePath(reports.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray content = report.readAll();
    EXPECT_TRUE(
        content.startsWith("Please, send this crash report to application manufacturer.\r\n\r\n"));
    EXPECT_TRUE(
        content.contains("\"Signal SIGSEGV emited. Cause: address not mapped to object\"\n\n"
                         "Thread: Main Thread\n\nCall stack:\n"));
    // 12 is the length of "Call stack:\n", so this is the first line after the heading.
    const QByteArray firstFrame
        = content.mid(content.indexOf("Call stack:\n") + 12).split('\n').first();
    // The top frame has to be the crashing function in the child rather than the signal handler.
    EXPECT_TRUE(firstFrame.contains("loggerCrashChildNullRead")) << firstFrame.constData();

    const QStringList logFiles
        = QDir(logs.path()).entryList({ QStringLiteral("*.log") }, QDir::Files);
    ASSERT_EQ(logFiles.size(), 1);
    QFile log(QDir(logs.path()).filePath(logFiles.first()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logContent = log.readAll();
    // The line logged before the crash and the report itself both reach the log file.
    EXPECT_TRUE(logContent.contains(" - About to crash\r\n"));
    EXPECT_TRUE(logContent.contains(" CRITICAL static void CoreCrashReporter::onCrashReport:"));
}
