#pragma once

#include "foundation/execution_monitor/src/impl/ExecutionMonitorImpl.h"

#include <QString>

#include <csignal>

namespace execution_monitor_impl {

/// Installs the fatal-signal handlers (process-wide) and gives the calling thread an alternate
/// signal stack, so that a stack overflow still produces its crash report.
class ExecutionMonitorImplUnix : public ExecutionMonitorImpl
{
public:
    /// Seconds a crash handler may take before a watchdog aborts the process anyway (a lock
    /// held by the faulting code, a damaged heap).
    static constexpr unsigned CrashHandlerWatchdogSeconds = 20;

    ExecutionMonitorImplUnix();
    ~ExecutionMonitorImplUnix() override;

    static void sigActionHandler(int signalNumber, siginfo_t* info, void* context);
    static QString sigNum2String(int signalNumber);
    static QString sigILLCode2String(int code);
    static QString sigFPECode2String(int code);
    static QString sigBUSCode2String(int code);
    static QString sigSEGVCode2String(int code);

private:
    void* m_alternateStack = nullptr;
};

} // namespace execution_monitor_impl
