/*
 * Receives disk samples from the worker of its path and passes the news on.
 */
#include "foundation/system_info_kit/src/impl/DiskUseInfoMonitorImpl.h"

#include "foundation/system_info_kit/src/impl/SamplingThread.h"

namespace system_info_kit_impl {

DiskUseInfoMonitorImpl::DiskUseInfoMonitorImpl(const QString& path, QObject* parent)
    : DiskUseInfoMonitor(path, parent)
{ }

void DiskUseInfoMonitorImpl::setInfo(const DiskUseInfo& info)
{
    SamplingThread::takeSample();
    // Stored before the signal, so slots that call info() see the new sample.
    m_info = info;
    emit changed();
}

} // namespace system_info_kit_impl
