/*
 * Checks the monitor in two ways. Exceptions, thread cancellation and the text functions are tried
 * in this process, with the critical messages captured. A fatal signal would end the test process
 * itself, so each crash happens in a child program whose argument selects the fault, and the tests
 * judge its exit status and output.
 */
#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/execution_monitor/src/impl/ExecutionMonitorImpl.h"
#include "foundation/execution_monitor/src/impl/ExecutionMonitorImplUnix.h"
#include "foundation/prime/src/ThreadSanitizer.h"

#include "test_support/src/LogCapture.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <stdexcept>

using execution_monitor_impl::ExecutionMonitorImpl;
using execution_monitor_impl::ExecutionMonitorImplUnix;
using test_support::LogCapture;

TEST(ExecutionMonitor, ExecuteReportsEscapedExceptionsAndGoesOn)
{
    struct Case
    {
        const char* name;
        std::function<void()> function;
        int result;
        QStringList criticals;
    };
    // The int does not derive from std::exception and so gets the general message. Calling an
    // empty std::function throws std::bad_function_call, which is reported like other standard
    // exceptions.
    const QList<Case> cases = {
        { "returns", [] {}, 0, {} },
        { "std exception", [] { throw std::runtime_error("x"); }, 1, { "std::exception:  x" } },
        { "int", [] { throw 5; }, 1, { "Unexpected exception" } },
        { "empty function", std::function<void()>(), 1, { "std::exception:  bad_function_call" } },
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that the comparison covers the messages of this call alone.
        LogCapture capture;
        EXPECT_EQ(ExecutionMonitor::execute(c.function), c.result) << c.name;
        EXPECT_EQ(capture.texts(QtCriticalMsg), c.criticals) << c.name;
    }
    EXPECT_NE(ExecutionMonitor::instanceForCurrentThread(), nullptr);
    EXPECT_EQ(
        ExecutionMonitor::instanceForCurrentThread(), ExecutionMonitor::instanceForCurrentThread());
}

TEST(ExecutionMonitor, ThreadCancellationIsLoggedAndGoesOn)
{
    LogCapture capture;
    pthread_t thread;
    // Static, because the thread function must be a lambda without captures to convert to the
    // plain pointer pthread_create() takes. It is reset below, since a static keeps its value when
    // the test is repeated in one process.
    static std::atomic<bool> started;
    started = false;
    ASSERT_EQ(pthread_create(
                  &thread, nullptr,
                  [](void*) -> void* {
                      ExecutionMonitor::execute([] {
                          started = true;
                          // pause() is a cancellation point, so the cancellation takes effect
                          // here; the loop resumes waiting if a signal ends a pause.
                          for (;;)
                              pause();
                      });
                      // Reached only if execute() returns, that is, if it swallowed the
                      // cancellation; the value then differs from PTHREAD_CANCELED and the test
                      // fails.
                      return reinterpret_cast<void*>(1);
                  },
                  nullptr),
        0);
    // A cancellation that came too early could end the thread outside execute(), and nothing would
    // be logged.
    while (!started)
        usleep(1000);
    pthread_cancel(thread);
    void* result = nullptr;
    pthread_join(thread, &result);
    EXPECT_EQ(result, PTHREAD_CANCELED) << "the cancellation must go on";
    EXPECT_EQ(capture.texts(QtCriticalMsg), QStringList { "Forced unwinding exception from glib" });
}

TEST(ExecutionMonitor, SignalAndCauseTextsFollowTheTables)
{
    EXPECT_EQ(ExecutionMonitorImplUnix::sigNum2String(SIGSEGV), "SIGSEGV");
    EXPECT_EQ(ExecutionMonitorImplUnix::sigNum2String(SIGILL), "SIGILL");
    EXPECT_EQ(ExecutionMonitorImplUnix::sigNum2String(SIGFPE), "SIGFPE");
    EXPECT_EQ(ExecutionMonitorImplUnix::sigNum2String(SIGBUS), "SIGBUS");
    EXPECT_EQ(ExecutionMonitorImplUnix::sigNum2String(SIGABRT), "Undefined");
    // The numbers pin the values of the Linux headers, here 7 for ILL_COPROC, while 9 matches no
    // case of the function.
    EXPECT_EQ(ExecutionMonitorImplUnix::sigILLCode2String(7), "co-processor error");
    EXPECT_EQ(ExecutionMonitorImplUnix::sigILLCode2String(9), "undefined");
    EXPECT_EQ(ExecutionMonitorImplUnix::sigFPECode2String(8), "subscript out of range");
    EXPECT_EQ(ExecutionMonitorImplUnix::sigBUSCode2String(3), "object specific hardware error");
    EXPECT_EQ(
        ExecutionMonitorImplUnix::sigSEGVCode2String(2), "invalid permissions for mapped object");
    EXPECT_EQ(ExecutionMonitorImplUnix::sigSEGVCode2String(0), "undefined");
}

TEST(ExecutionMonitor, CrashReportHasItsFixedFormWithoutFinalLineFeed)
{
    // An empty thread name still leaves the space after "Thread:", and the stack's own line feeds
    // pass through unchanged.
    EXPECT_EQ(
        ExecutionMonitorImpl::crashReportText(
            QStringLiteral("Signal SIGSEGV emited. Cause: x"), QString(), QStringLiteral("a\nb")),
        QStringLiteral("Unable to continue because of a hardware or system error:\n\n"
                       "\"Signal SIGSEGV emited. Cause: x\"\n\n"
                       "Thread: \n\n"
                       "Call stack:\na\nb\n\n"
                       "Sorry, but this error is unrecoverable, application will be closed."));
}

namespace {

struct CrashRun
{
    QString output;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = 0;
};

CrashRun runCrashChild(const QString& mode)
{
    QProcess process;
    // Both output channels arrive as one text, so the checks do not depend on which of them
    // carries the report.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (ThreadSanitizer::IsActive) {
        // The crash handler builds its report with Qt strings inside the signal handler, by
        // design; the sanitizer would report every such call and stop the child at the first.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Appended after a space, so that options already set for the test run stay in force.
        environment.insert(QStringLiteral("TSAN_OPTIONS"),
            environment.value(QStringLiteral("TSAN_OPTIONS"))
                + QStringLiteral(" report_signal_unsafe=0"));
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(CRASH_CHILD_PATH), { mode });
    // The ASSERT macros need a function that returns void, so a failure here is recorded and the
    // run goes on.
    EXPECT_TRUE(process.waitForStarted(10000));
    // The limit is longer than the 20-second watchdog, so a child stuck in its report has time to
    // be aborted by it.
    EXPECT_TRUE(process.waitForFinished(60000)) << mode.toStdString();
    return { QString::fromUtf8(process.readAll()), process.exitStatus(), process.exitCode() };
}

} // namespace

TEST(ExecutionMonitorCrash, FatalSignalsEndInAReportAndAnAbort)
{
    struct Case
    {
        QString mode;
        QString message;
        QString thread;
        QString firstFrameFunction;
    };
    // The stack overflow can be reported only because the handler runs on the alternate stack. In
    // the raise() case the innermost frame belongs to the C library, so no function name is
    // expected. A std::thread has no Qt object name, hence the blank after "Thread:".
    const QList<Case> cases = {
        { "null-read", "\"Signal SIGSEGV emited. Cause: address not mapped to object\"",
            "Thread: Main Thread\n\n", "crashChildNullRead" },
        { "stack-overflow", "\"Signal SIGSEGV emited. Cause: address not mapped to object\"",
            "Thread: Main Thread\n\n", "crashChildRecurse" },
        { "divide", "\"Signal SIGFPE emited. Cause: integer divide by zero\"",
            "Thread: Main Thread\n\n", "crashChildDivideByZero" },
        { "signal", "\"Signal SIGBUS emited. Cause: undefined\"", "Thread: Main Thread\n\n", "" },
        { "unnamed-thread", "\"Signal SIGSEGV emited. Cause: address not mapped to object\"",
            "Thread: \n\n", "crashChildNullRead" },
        { "simulator-thread", "\"Signal SIGSEGV emited. Cause: address not mapped to object\"",
            "Thread: ExecutionMonitorCrashSimulatorWorkerThread\n\n",
            "ExecutionMonitor::simulateCrashInCurrentThread" },
    };
    for (const Case& c : cases) {
        const CrashRun run = runCrashChild(c.mode);
        SCOPED_TRACE(c.mode.toStdString() + ":\n" + run.output.toStdString());
        // An exception caught by execute() would give a normal exit with code 1; CrashExit shows
        // that a signal ended the child.
        EXPECT_EQ(run.exitStatus, QProcess::CrashExit);
        EXPECT_TRUE(run.output.contains(
            QStringLiteral("Unable to continue because of a hardware or system error:\n\n")
            + c.message + QStringLiteral("\n\n") + c.thread + QStringLiteral("Call stack:\n")));
        EXPECT_TRUE(run.output.contains(QStringLiteral(
            "\n\nSorry, but this error is unrecoverable, application will be closed.")));
        if (!c.firstFrameFunction.isEmpty()) {
            const qsizetype stackStart = run.output.indexOf(QStringLiteral("Call stack:\n"));
            // 12 is the length of "Call stack:" with its line feed. The first line checks the
            // number of skipped frames: with one too few it would name signal machinery, with one
            // too many the caller of the faulting function.
            const QString firstFrame
                = run.output.mid(stackStart + 12).section(QLatin1Char('\n'), 0, 0);
            EXPECT_TRUE(firstFrame.contains(c.firstFrameFunction)) << firstFrame.toStdString();
        }
    }
}

TEST(ExecutionMonitorCrash, WithoutCallbackTheReportIsLoggedQuotedAndTheProcessStillAborts)
{
    const CrashRun run = runCrashChild(QStringLiteral("no-callback"));
    EXPECT_EQ(run.exitStatus, QProcess::CrashExit);
    // QDebug puts a QString in quotes and escapes it, so line feeds and inner quotes appear in the
    // log with a backslash, unlike in a report given to the callback.
    EXPECT_TRUE(run.output.contains(QStringLiteral(
        "\"Unable to continue because of a hardware or system error:\\n\\n\\\"Signal SIGSEGV")))
        << run.output.toStdString();
}
