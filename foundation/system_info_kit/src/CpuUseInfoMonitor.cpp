/*
 * Creates a CPU monitor and registers it with the process-wide worker, whose signal then delivers
 * samples; callers see only the abstract type.
 */
#include "foundation/system_info_kit/src/CpuUseInfoMonitor.h"

#include "foundation/system_info_kit/src/impl/CpuUseInfoMonitorImpl.h"
#include "foundation/system_info_kit/src/impl/CpuUseInfoWorker.h"

CpuUseInfoMonitor::CpuUseInfoMonitor(QObject* parent)
    : QObject(parent)
{ }

CpuUseInfoMonitor* CpuUseInfoMonitor::createInstance(QObject* parent)
{
    auto* monitor = new system_info_kit_impl::CpuUseInfoMonitorImpl(parent);
    system_info_kit_impl::CpuUseInfoWorker::global()->addMonitor(monitor);
    return monitor;
}
