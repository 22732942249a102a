#include "foundation/execution_monitor/src/ExecutionMonitor.h"

#include "foundation/execution_monitor/src/impl/ExecutionMonitorImplUnix.h"
#include "foundation/execution_monitor/src/impl/StackWalker.h"

#include <QDebug>
#include <QThread>
#include <QThreadStorage>

#include <cxxabi.h>

#include <exception>

namespace {

QThreadStorage<ExecutionMonitor*>& monitorStorage()
{
    static QThreadStorage<ExecutionMonitor*> storage;
    return storage;
}

class ExecutionMonitorCrashSimulatorWorkerThread : public QThread
{
protected:
    void run() override
    {
        ExecutionMonitor::execute([] { ExecutionMonitor::simulateCrashInCurrentThread(); });
    }
};

} // namespace

ExecutionMonitor::ExecutionMonitor()
    : m_impl(std::make_unique<execution_monitor_impl::ExecutionMonitorImplUnix>())
{ }

ExecutionMonitor::~ExecutionMonitor() = default;

ExecutionMonitor* ExecutionMonitor::instanceForCurrentThread()
{
    QThreadStorage<ExecutionMonitor*>& storage = monitorStorage();
    if (!storage.hasLocalData())
        storage.setLocalData(new ExecutionMonitor());
    return storage.localData();
}

// glibc's forced unwinding (thread cancellation) carries no exception object, so the handler
// below binds its reference to null; that is how the unwinding is caught, not a fault, and the
// undefined-behaviour checker would otherwise abort every cancelled thread.
__attribute__((no_sanitize("null"))) int ExecutionMonitor::execute(
    const std::function<void()>& function)
{
    instanceForCurrentThread();
    try {
        function();
        return 0;
    } catch (const std::exception& e) {
        qCritical() << "std::exception: " << e.what();
        return 1;
    } catch (abi::__forced_unwind&) {
        qCritical() << "Forced unwinding exception from glib";
        throw;
    } catch (...) {
        qCritical() << "Unexpected exception";
        return 1;
    }
}

void ExecutionMonitor::setCrashReportCallbackFunction(
    const std::function<void(const QString&)>& function)
{
    execution_monitor_impl::ExecutionMonitorImpl::setCrashReportCallbackFunction(function);
}

__attribute__((noinline)) QString ExecutionMonitor::dumpStack(int skip, int max)
{
    QString text = execution_monitor_impl::StackWalker::dumpStack(skip, max);
    return text;
}

void ExecutionMonitor::simulateCrashInCurrentThread()
{
    // The address comes from run-time text so that the compiler cannot see the null read.
    const auto base = static_cast<quintptr>(QStringLiteral("0").toULongLong());
    const volatile qint64* address = reinterpret_cast<const volatile qint64*>(base + 16);
    qDebug() << *address;
}

void ExecutionMonitor::simulateCrashInNewThread()
{
    auto* thread = new ExecutionMonitorCrashSimulatorWorkerThread();
    thread->setObjectName(QStringLiteral("ExecutionMonitorCrashSimulatorWorkerThread"));
    thread->start(QThread::InheritPriority);
}
