#pragma once

#include "foundation/green_timer/src/impl/GreenTimerMap.h"

#include <QObject>

class GreenTimer;

namespace green_timer_impl {

/// One thread's green-timer schedule and its 50 ms master timer, made on the first green timer
/// operation in the thread and deleted when the thread ends. Touched only by its own thread.
class GreenTimerContext : public QObject
{
public:
    static constexpr int MasterTimerIntervalMs = 50;
    static constexpr qint64 KickAdvanceMs = MasterTimerIntervalMs / 2;

    GreenTimerContext();
    ~GreenTimerContext() override;

    static GreenTimerContext* instanceForCurrentThread();

    void scheduleKick(GreenTimer* timer, qint64 intervalMs);
    void cancelKick(GreenTimer* timer);
    void onGreenTimerIsAboutToBeDestroyed(const GreenTimer* timer);
    bool contains(const GreenTimer* timer) const;
    /// The timer's due time in UTC milliseconds, or -1 when it is not scheduled.
    qint64 shotUtcInMillis(const GreenTimer* timer) const;

    /// The service pass: fires every timer whose due time lies strictly before now.
    void onService();

private:
    GreenTimerMap m_map;
};

} // namespace green_timer_impl
