#pragma once

#include <QString>

#include <functional>

namespace execution_monitor_impl {

/// Base of the platform monitors; holds the process-wide crash-report callback.
class ExecutionMonitorImpl
{
public:
    virtual ~ExecutionMonitorImpl() = default;

    static void setCrashReportCallbackFunction(const std::function<void(const QString&)>& function);
    /// Builds the crash report of the calling thread, delivers it and aborts the process.
    [[noreturn]] static void onUnhandledException(const QString& text, void* context);
    [[noreturn]] static void terminateProcess();

    /// The report's text, without the stack walk (which the caller gives).
    static QString crashReportText(
        const QString& text, const QString& threadName, const QString& stack);

private:
    static std::function<void(const QString&)>& crashReportCallbackFunction();
};

} // namespace execution_monitor_impl
