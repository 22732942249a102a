/*
 * Keeps the last CPU sample of a monitor; info returns a reference to it, whose content the next
 * setInfo call replaces.
 */
#pragma once

#include "foundation/system_info_kit/src/CpuUseInfoMonitor.h"

namespace system_info_kit_impl {

class CpuUseInfoMonitorImpl : public CpuUseInfoMonitor
{
    Q_OBJECT

public:
    explicit CpuUseInfoMonitorImpl(QObject* parent);
    const CpuUseInfo& info() const override { return m_info; }

public slots:
    void setInfo(const CpuUseInfo& info);

private:
    CpuUseInfo m_info;
};

} // namespace system_info_kit_impl
