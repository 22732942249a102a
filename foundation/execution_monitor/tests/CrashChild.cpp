// A process that crashes in the way its first argument names, for the execution monitor tests.

#include "foundation/execution_monitor/src/CoreCrashReporter.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"

#include <QCoreApplication>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <thread>

// Exported (not static) so that the crash stack can name them. The faults are the point, so the
// undefined-behaviour checker of a sanitizer build must let them reach the hardware.
__attribute__((noinline, no_sanitize("null"))) void crashChildNullRead()
{
    volatile int* address = nullptr;
    std::printf("%d\n", *address);
}

volatile bool g_keepRecursing = true;

__attribute__((noinline)) int crashChildRecurse(int depth)
{
    volatile char padding[512];
    padding[0] = static_cast<char>(depth);
    if (!g_keepRecursing)
        return padding[0];
    return crashChildRecurse(depth + 1) + padding[0];
}

__attribute__((noinline, no_sanitize("integer-divide-by-zero"))) void crashChildDivideByZero()
{
    // A variable dividend: the compiler turns 1 / x into a comparison that never traps.
    volatile int dividend = 7;
    volatile int zero = 0;
    std::printf("%d\n", dividend / zero);
}

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode != "no-callback")
        ExecutionMonitor::setCrashReportCallbackFunction(&CoreCrashReporter::onCrashReport);
    return ExecutionMonitor::execute([&] {
        QCoreApplication app(argc, argv);
        if (mode == "null-read" || mode == "no-callback") {
            crashChildNullRead();
        } else if (mode == "stack-overflow") {
            crashChildRecurse(0);
        } else if (mode == "divide") {
            crashChildDivideByZero();
        } else if (mode == "signal") {
            raise(SIGBUS);
        } else if (mode == "unnamed-thread") {
            std::thread thread([] { ExecutionMonitor::execute([] { crashChildNullRead(); }); });
            thread.join();
        } else if (mode == "simulator-thread") {
            ExecutionMonitor::simulateCrashInNewThread();
            QThread::sleep(30);
        }
    });
}
