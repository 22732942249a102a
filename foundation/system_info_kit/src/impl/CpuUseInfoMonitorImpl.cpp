#include "foundation/system_info_kit/src/impl/CpuUseInfoMonitorImpl.h"

namespace system_info_kit_impl {

CpuUseInfoMonitorImpl::CpuUseInfoMonitorImpl(QObject* parent)
    : CpuUseInfoMonitor(parent)
{
}

void CpuUseInfoMonitorImpl::setInfo(const CpuUseInfo& info)
{
    m_info = info;
    emit changed();
}

} // namespace system_info_kit_impl
