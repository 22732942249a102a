/*
 * Turns a fatal error into a report and ends the process. onUnhandledException() walks the calling
 * thread's stack, names the thread, builds the text and passes it to the one process-wide
 * callback, or to the Qt log when none is set; then it aborts, even if a step threw. The callback
 * is read without a lock, so it has to be set before another thread can crash.
 */
#include "foundation/execution_monitor/src/impl/ExecutionMonitorImpl.h"

#include "foundation/execution_monitor/src/impl/StackWalkerImpl.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <cstdlib>

namespace execution_monitor_impl {

namespace {
// Frames left out of a crash stack: walk(), dumpStack(), onUnhandledException(), the signal
// handler and the signal-return trampoline, so that the faulting function comes first.
constexpr int CrashStackSkippedFrames = 5;
// The skipped frames count towards this limit, so a report shows at most 150 - 5 = 145 frames.
constexpr int CrashStackMaxFrames = 150;
} // namespace

std::function<void(const QString&)>& ExecutionMonitorImpl::crashReportCallbackFunction()
{
    // Built on first use, so that a caller running during static initialisation finds it ready.
    static std::function<void(const QString&)> function;
    return function;
}

void ExecutionMonitorImpl::setCrashReportCallbackFunction(
    const std::function<void(const QString&)>& function)
{
    crashReportCallbackFunction() = function;
}

QString ExecutionMonitorImpl::crashReportText(
    const QString& text, const QString& threadName, const QString& stack)
{
    return QStringLiteral("Unable to continue because of a hardware or system error:\n\n")
        + QLatin1Char('"') + text + QStringLiteral("\"\n\n") + QStringLiteral("Thread: ")
        + threadName + QStringLiteral("\n\n") + QStringLiteral("Call stack:\n") + stack
        + QStringLiteral("\n\n")
        + QStringLiteral("Sorry, but this error is unrecoverable, application will be closed.");
}

__attribute__((noinline)) void ExecutionMonitorImpl::onUnhandledException(
    const QString& text, void* context)
{
    try {
        const QString stack = StackWalkerImpl::createStackWalker(context)->dumpStack(
            CrashStackSkippedFrames, CrashStackMaxFrames);
        QCoreApplication* app = QCoreApplication::instance();
        // Without an application object even the main thread is reported by its object name, which
        // may be empty.
        const QString threadName = app && QThread::currentThread() == app->thread()
            ? QStringLiteral("Main Thread")
            : QThread::currentThread()->objectName();
        const QString report = crashReportText(text, threadName, stack);
        const std::function<void(const QString&)>& callback = crashReportCallbackFunction();
        if (callback)
            callback(report);
        else
            qCritical() << report;
    } catch (...) {
        // The process ends all the same.
    }
    terminateProcess();
}

void ExecutionMonitorImpl::terminateProcess() { std::abort(); }

} // namespace execution_monitor_impl
