/*
 * Takes the messages that Qt hands to the installed handler, turns them into LogEvents and passes
 * them through the severity and function filters to the console, the log file, the tail and the
 * logEvent() signal. The configuration, the filter built from it and the tail are shared between
 * threads and are read and changed under one lock. Crash reports take a separate path that runs
 * before the filters.
 */
#include "foundation/application_logger/src/impl/ApplicationLoggerImpl.h"

#include "foundation/application_logger/src/impl/CrashReportUtil.h"
#include "foundation/application_logger/src/impl/LogEventUtil.h"
#include "foundation/application_logger/src/impl/LogFileUtil.h"
#include "foundation/application_logger/src/impl/SystemConsoleUtil.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstring>
#include <mutex>

namespace application_logger_impl {

namespace {

// The one process-wide lock of every writer; recursive, because a message raised under it
// (setConfig() logs its own changes) comes back through the handler on the same thread.
// pthread-based rather than a Qt mutex, so that ThreadSanitizer sees what it orders.
std::recursive_mutex g_loggerLock;

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The category may be null, and strcmp() must not see that. The report is written ahead of
    // handle(), so neither severity nor filter settings can suppress it.
    if (type == QtCriticalMsg && context.category && std::strcmp(context.category, "crash") == 0)
        CrashReportUtil::handle(text);
    const LogEvent event = LogEventUtil::createLogEvent(type, context, text);
    static_cast<ApplicationLoggerImpl*>(ApplicationLogger::global())->handle(event);
}

void restoreDefaultMessageHandler() { qInstallMessageHandler(nullptr); }

} // namespace

ApplicationLoggerImpl::ApplicationLoggerImpl()
{
    qRegisterMetaType<LogEvent>("LogEvent");
    // Runs before the handler is installed: setConfig() logs, and the handler would call global()
    // while its static logger is still being constructed.
    setConfig(ApplicationLoggerConfig::defaultConfiguration());
    qInstallMessageHandler(&messageHandler);
    // Gives messages back to Qt's default handler when the application object is destroyed.
    qAddPostRoutine(&restoreDefaultMessageHandler);
}

void ApplicationLoggerImpl::handle(const LogEvent& event)
{
    const std::lock_guard<std::recursive_mutex> locker(g_loggerLock);
    // With Warning (2) configured, Info (3) stops here and Critical (1) goes on.
    if (event.severity().value() > m_config.logSeverity().value())
        return;
    if (m_config.isLogFilterEnabled() && !m_logEventFilter.isMatch(event))
        return;
    const QByteArray line = event.toUtf8PlainText() + "\r\n";
    if (m_config.writeLogEventsToSystemConsole())
        SystemConsoleUtil::write(event.severity(), line);
    if (m_config.writeLogEventsToLogFile())
        LogFileUtil::write(m_config, line);
    m_logTail.append(line);
    // A directly connected slot runs with the lock held, so a slow one delays logging on other
    // threads.
    emit logEvent(event);
}

ApplicationLoggerConfig ApplicationLoggerImpl::config() const
{
    const std::lock_guard<std::recursive_mutex> locker(g_loggerLock);
    return m_config;
}

void ApplicationLoggerImpl::setConfig(const ApplicationLoggerConfig& config)
{
    const std::lock_guard<std::recursive_mutex> locker(g_loggerLock);
    if (config == m_config)
        return;
    m_config = config;
    // Rebuilt before the messages below, which on a running logger are already judged by the new
    // settings; a severity of Warning drops them.
    m_logEventFilter = LogEventFilter(m_config.logEventFilterConfig());
    qInfo() << "Logs write to a log files are: "
            << (m_config.writeLogEventsToLogFile() ? "ENABLED" : "DISABLED");
    if (m_config.writeLogEventsToLogFile())
        qInfo() << "Current Logs directory: " << LogFileUtil::logsDir(m_config).absolutePath();
    qInfo() << "Current Crash Reports directory: "
            << CrashReportUtil::crashReportsDir().absolutePath();
}

QString ApplicationLoggerImpl::createCrashReportFileName()
{
    return CrashReportUtil::createCrashReportFileName();
}

void ApplicationLoggerImpl::removeAllCrashReportFiles()
{
    CrashReportUtil::removeAllCrashReportFiles();
}

QString ApplicationLoggerImpl::logTail(int n) const
{
    const std::lock_guard<std::recursive_mutex> locker(g_loggerLock);
    // n counts UTF-8 bytes, not characters, so the cut is made before decoding.
    const QByteArray held = m_logTail.join();
    if (n < 0 || n > held.size())
        return QString::fromUtf8(held);
    return QString::fromUtf8(held.left(n));
}

QList<QFileInfo> ApplicationLoggerImpl::logFilesListedByTime() const
{
    const std::lock_guard<std::recursive_mutex> locker(g_loggerLock);
    return LogFileUtil::logFilesSortedByModificationTimeAsc(m_config);
}

QList<QFileInfo> ApplicationLoggerImpl::crashReportFilesListedByTime() const
{
    const std::lock_guard<std::recursive_mutex> locker(g_loggerLock);
    return CrashReportUtil::crashReportFilesListedByTime();
}

QDir ApplicationLoggerImpl::logDir() const
{
    const std::lock_guard<std::recursive_mutex> locker(g_loggerLock);
    return LogFileUtil::logsDir(m_config);
}

QDir ApplicationLoggerImpl::crashReportsDir() const { return CrashReportUtil::crashReportsDir(); }

} // namespace application_logger_impl
