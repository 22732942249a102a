#pragma once

#include "foundation/application_logger/src/ApplicationLoggerConfig.h"
#include "foundation/application_logger/src/LogEvent.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QObject>

/// The one road of all logging: installed as the framework's message handler on first use of
/// global(), it turns every message into a LogEvent, filters it by severity and function and
/// writes the accepted line to the console, the rotating log files and the in-memory tail.
/// A critical message of the category "crash" also becomes a crash report file.
/// Thread-safe: every operation may be called from any thread.
class ApplicationLogger : public QObject
{
    Q_OBJECT

public:
    static ApplicationLogger* global();

    virtual ApplicationLoggerConfig config() const = 0;
    /// Does nothing for an equal configuration; otherwise logs the new output places.
    virtual void setConfig(const ApplicationLoggerConfig& config) = 0;
    virtual QString createCrashReportFileName() = 0;
    virtual void removeAllCrashReportFiles() = 0;
    /// The first n bytes of the held tail (all of it for a negative or too large n).
    virtual QString logTail(int n) const = 0;
    virtual QList<QFileInfo> logFilesListedByTime() const = 0;
    virtual QList<QFileInfo> crashReportFilesListedByTime() const = 0;
    virtual QDir logDir() const = 0;
    virtual QDir crashReportsDir() const = 0;

signals:
    /// Emitted under the logger lock on the thread that raised the message.
    void logEvent(const LogEvent& event);

protected:
    ApplicationLogger() = default;
};
