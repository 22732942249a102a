/*
 * Receives CPU samples from the worker's signal and passes the news on.
 */
#include "foundation/system_info_kit/src/impl/CpuUseInfoMonitorImpl.h"

#include "foundation/system_info_kit/src/impl/SamplingThread.h"

namespace system_info_kit_impl {

CpuUseInfoMonitorImpl::CpuUseInfoMonitorImpl(QObject* parent)
    : CpuUseInfoMonitor(parent)
{ }

void CpuUseInfoMonitorImpl::setInfo(const CpuUseInfo& info)
{
    SamplingThread::takeSample();
    // Stored before the signal, so slots that call info() see the new sample.
    m_info = info;
    emit changed();
}

} // namespace system_info_kit_impl
