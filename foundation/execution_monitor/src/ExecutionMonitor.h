#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace execution_monitor_impl {
class ExecutionMonitorImpl;
}

/// Guards the work of a thread: an exception that escapes a function run by execute() is
/// logged and execute() returns 1; a SIGSEGV, SIGILL, SIGFPE or SIGBUS on any thread becomes a
/// crash report handed to the crash-report callback, and then the process aborts.
///
/// One monitor per thread that has called execute(), made on first use and deleted when the
/// thread ends. Every operation is static.
class ExecutionMonitor
{
public:
    ExecutionMonitor();
    ~ExecutionMonitor();
    ExecutionMonitor(const ExecutionMonitor&) = delete;
    ExecutionMonitor& operator=(const ExecutionMonitor&) = delete;

    /// Runs the function under the calling thread's monitor: 0 when it returns, 1 when an
    /// exception escaped it (logged as a critical message). Thread cancellation goes on.
    static int execute(const std::function<void()>& function);
    static ExecutionMonitor* instanceForCurrentThread();
    /// Set once by main() before other threads start; it receives every crash report.
    static void setCrashReportCallbackFunction(const std::function<void(const QString&)>& function);
    /// The calling thread's stack as text; with skip 0 this function is the first line.
    static QString dumpStack(int skip, int max);
    /// Faults the calling thread with SIGSEGV.
    static void simulateCrashInCurrentThread();
    /// Starts a thread that faults with SIGSEGV, and returns at once.
    static void simulateCrashInNewThread();

private:
    std::unique_ptr<execution_monitor_impl::ExecutionMonitorImpl> m_impl;
};
