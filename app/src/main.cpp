#include "app/src/OrlimoServerApp.h"
#include "foundation/execution_monitor/src/CoreCrashReporter.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"

#include <QtGlobal>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    // Every client holds a socket: a server started from a shell with the customary soft limit
    // of 1,024 descriptors would refuse the rest of an organisation. The hard limit is the
    // operator's to set.
    // The portable event dispatcher finds a socket's notifier by hash; the GLib one walks a list
    // of every socket of the thread each time a write notifier is switched, which is once per
    // message sent, and a headless server needs nothing of GLib's main loop.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    rlimit openFiles {};
    if (getrlimit(RLIMIT_NOFILE, &openFiles) == 0 && openFiles.rlim_cur < openFiles.rlim_max) {
        openFiles.rlim_cur = openFiles.rlim_max;
        setrlimit(RLIMIT_NOFILE, &openFiles);
    }
    ExecutionMonitor::setCrashReportCallbackFunction(&CoreCrashReporter::onCrashReport);
    int exitCode = 1;
    const int monitorResult = ExecutionMonitor::execute([&] {
        OrlimoServerApp app(argc, argv);
        exitCode = app.run();
    });
    return monitorResult != 0 ? monitorResult : exitCode;
}
