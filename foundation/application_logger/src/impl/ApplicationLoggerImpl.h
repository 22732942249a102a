/*
 * Declares the concrete logger behind ApplicationLogger::global(), which filters events and holds
 * the settings, the filter and the tail they end in.
 */
#pragma once

#include "foundation/application_logger/src/ApplicationLogger.h"
#include "foundation/application_logger/src/impl/LogEventFilter.h"
#include "foundation/application_logger/src/impl/LogTail.h"

namespace application_logger_impl {

class ApplicationLoggerImpl : public ApplicationLogger
{
    Q_OBJECT

public:
    // Applies the default configuration, then takes over Qt's message handling, so constructing it
    // affects the whole process.
    ApplicationLoggerImpl();

    /// Filters and writes one event under the logger lock.
    void handle(const LogEvent& event);

    ApplicationLoggerConfig config() const override;
    void setConfig(const ApplicationLoggerConfig& config) override;
    QString createCrashReportFileName() override;
    void removeAllCrashReportFiles() override;
    QString logTail(int n) const override;
    QList<QFileInfo> logFilesListedByTime() const override;
    QList<QFileInfo> crashReportFilesListedByTime() const override;
    QDir logDir() const override;
    QDir crashReportsDir() const override;

private:
    ApplicationLoggerConfig m_config;
    // Derived from m_config in setConfig(); the two must change together.
    LogEventFilter m_logEventFilter;
    LogTail m_logTail;
};

} // namespace application_logger_impl
