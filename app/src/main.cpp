/*
 * Runs the server under the execution monitor and returns the monitor's result when it is
 * non-zero, otherwise the server's own exit code.
 */
#include "app/src/OrlimoServerApp.h"
#include "foundation/execution_monitor/src/CoreCrashReporter.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/misc/src/ManySocketsSetup.h"

int main(int argc, char** argv)
{
    ManySocketsSetup::apply();
    ExecutionMonitor::setCrashReportCallbackFunction(&CoreCrashReporter::onCrashReport);
    // Stays 1 until run() returns, so an earlier end does not pass for success.
    int exitCode = 1;
    const int monitorResult = ExecutionMonitor::execute([&] {
        OrlimoServerApp app(argc, argv);
        exitCode = app.run();
    });
    return monitorResult != 0 ? monitorResult : exitCode;
}
