#pragma once

#include "foundation/system_info_kit/src/DiskUseInfo.h"
#include "foundation/system_info_kit/src/impl/SamplingThread.h"

#include <QElapsedTimer>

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

    // A walk of a directory stats every file below it, so its cost grows with the files kept
    // there; after a walk of W ms the next one waits W times this factor, which keeps the walks
    // under 1% of one (lowest-priority) core however many files there are. The samples between
    // walks refresh the volume's figures and repeat the last sum.
    static constexpr qint64 kWalkPauseFactor = 100;
    // The longest a directory's sum may go unrefreshed: a quarter of an hour, so an operator
    // still sees a filling disk the same day even where one walk takes many seconds.
    static constexpr qint64 kMaxWalkPauseMs = 15 * 60 * 1000;
    /// How long the sums of a directory are reused after a walk that took `walkMs`.
    static qint64 pauseAfterWalkMs(qint64 walkMs);

signals:
    void diskUseInfoChanged(const DiskUseInfo& info);

protected:
    void sampleAndEmit() override;
    QMetaMethod sampleSignal() const override;
    void onStoppedForLackOfMonitors() override;

private:
    explicit DiskUseInfoWorker(const QString& path);

    QString m_path;
    // The sampling thread's own: the last walk's sum and when the next walk is due.
    qint64 m_lastWalkSum = -1;
    QElapsedTimer m_sinceLastWalk;
    qint64 m_walkPauseMs = 0;
};

} // namespace system_info_kit_impl
