// A process that logs through the application logger and then really crashes.

#include "foundation/application_logger/src/ApplicationLogger.h"
#include "foundation/execution_monitor/src/CoreCrashReporter.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"

#include <QCoreApplication>

#include <cstdio>

// The undefined-behaviour checker of a sanitizer build must let the fault reach the hardware.
__attribute__((noinline, no_sanitize("null"))) void loggerCrashChildNullRead()
{
    volatile int* address = nullptr;
    std::printf("%d\n", *address);
}

int main(int argc, char** argv)
{
    ExecutionMonitor::setCrashReportCallbackFunction(&CoreCrashReporter::onCrashReport);
    return ExecutionMonitor::execute([&] {
        QCoreApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("TestOrg"));
        QCoreApplication::setApplicationName(QStringLiteral("crashchild"));
        ApplicationLogger::global()->setConfig(ApplicationLoggerConfig(true, true,
            LogSeverity::Debug, 104857600, 50, false, QString(), QString::fromLocal8Bit(argv[1])));
        qInfo() << "About to crash";
        loggerCrashChildNullRead();
    });
}
