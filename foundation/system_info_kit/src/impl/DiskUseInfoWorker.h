#pragma once

#include "foundation/system_info_kit/src/DiskUseInfo.h"
#include "foundation/system_info_kit/src/impl/SamplingThread.h"

namespace system_info_kit_impl {

class DiskUseInfoMonitorImpl;

/// The disk sampling thread of one path, a child of the application object.
class DiskUseInfoWorker : public SamplingThread
{
    Q_OBJECT

public:
    /// The worker of exactly this path (case-sensitive), made when there is none.
    static DiskUseInfoWorker* getOrCreateInstance(const QString& path);

    const QString& path() const { return m_path; }
    void addMonitor(DiskUseInfoMonitorImpl* monitor);
    /// One sample of the path. Null when nothing usable is at the path, and when interruption
    /// was requested during the directory walk (the sample is then given up).
    DiskUseInfo fetch() const;

signals:
    void diskUseInfoChanged(const DiskUseInfo& info);

protected:
    void sampleAndEmit() override;
    QMetaMethod sampleSignal() const override;
    void onStoppedForLackOfMonitors() override;

private:
    explicit DiskUseInfoWorker(const QString& path);

    QString m_path;
};

} // namespace system_info_kit_impl
