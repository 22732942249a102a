/*
 * Keeps the last disk sample of a monitor; info returns a reference to it, whose content the next
 * setInfo call replaces.
 */
#pragma once

#include "foundation/system_info_kit/src/DiskUseInfoMonitor.h"

namespace system_info_kit_impl {

class DiskUseInfoMonitorImpl : public DiskUseInfoMonitor
{
    Q_OBJECT

public:
    DiskUseInfoMonitorImpl(const QString& path, QObject* parent);
    const DiskUseInfo& info() const override { return m_info; }

public slots:
    void setInfo(const DiskUseInfo& info);

private:
    DiskUseInfo m_info;
};

} // namespace system_info_kit_impl
