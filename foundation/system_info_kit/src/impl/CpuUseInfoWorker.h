#pragma once

#include "foundation/system_info_kit/src/CpuUseInfo.h"
#include "foundation/system_info_kit/src/impl/SamplingThread.h"

namespace system_info_kit_impl {

class CpuUseInfoMonitorImpl;

/// The process's one CPU sampling thread.
class CpuUseInfoWorker : public SamplingThread
{
    Q_OBJECT

public:
    static CpuUseInfoWorker* global();

    void addMonitor(CpuUseInfoMonitorImpl* monitor);
    /// One sample against the previous totals, which it then replaces; null when /proc cannot
    /// be read (the totals stay). Only the sampling thread calls it.
    CpuUseInfo fetch();

    /// The shares of one period from the counter differences.
    static CpuUseInfo shares(qint64 busy, qint64 idle, qint64 process, qint64 mainThread);

signals:
    void cpuUseInfoChanged(const CpuUseInfo& info);

protected:
    void sampleAndEmit() override;
    QMetaMethod sampleSignal() const override;

private:
    qint64 m_previousBusy = 0;
    qint64 m_previousIdle = 0;
    qint64 m_previousProcess = 0;
    qint64 m_previousMainThread = 0;
};

} // namespace system_info_kit_impl
