/*
 * Keeps one schedule and one ticking QTimer per thread. Starting a green timer only writes a due
 * time into the map; each tick takes out what is due and fires it, and a repeating timer puts
 * itself back during that call.
 */
#include "foundation/green_timer/src/impl/GreenTimerContext.h"

#include "foundation/green_timer/src/GreenTimer.h"

#include <QDateTime>
#include <QPointer>
#include <QThreadStorage>
#include <QTimer>

namespace green_timer_impl {

namespace {

QThreadStorage<GreenTimerContext*>& contextStorage()
{
    static QThreadStorage<GreenTimerContext*> storage;
    return storage;
}

} // namespace

// The master timer is created in the calling thread, so it ticks only while that thread's event
// loop runs. It ticks even with an empty schedule.
GreenTimerContext::GreenTimerContext()
{
    auto* masterTimer = new QTimer(this);
    masterTimer->setInterval(MasterTimerIntervalMs);
    connect(masterTimer, &QTimer::timeout, this, &GreenTimerContext::onService);
    masterTimer->start();
}

GreenTimerContext::~GreenTimerContext() = default;

GreenTimerContext* GreenTimerContext::instanceForCurrentThread()
{
    QThreadStorage<GreenTimerContext*>& storage = contextStorage();
    // The thread storage owns the context from here on and deletes it when the thread ends.
    if (!storage.hasLocalData())
        storage.setLocalData(new GreenTimerContext());
    return storage.localData();
}

void GreenTimerContext::scheduleKick(GreenTimer* timer, qint64 intervalMs)
{
    // Started at 1000 with interval 200, a timer is due at 1175: a pass at 1175 leaves it, one at
    // 1176 fires it. The advance centres the error of the 50 ms passes around the requested time.
    m_map.reinsert(QDateTime::currentMSecsSinceEpoch() + intervalMs - KickAdvanceMs, timer);
}

void GreenTimerContext::cancelKick(GreenTimer* timer) { m_map.remove(timer); }

void GreenTimerContext::onGreenTimerIsAboutToBeDestroyed(const GreenTimer* timer)
{
    m_map.remove(timer);
}

bool GreenTimerContext::contains(const GreenTimer* timer) const { return m_map.contains(timer); }

qint64 GreenTimerContext::shotUtcInMillis(const GreenTimer* timer) const
{
    qint64 key = -1;
    if (!m_map.findKey(timer, &key))
        return -1;
    return key;
}

void GreenTimerContext::onService()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Due entries leave the map before any handler runs. A repeating timer with interval 0
    // re-enters with a due time already past, yet waits for the next pass instead of looping in
    // this one.
    const QList<const GreenTimer*> due = m_map.takeByKeyLessThan(now);
    if (due.isEmpty())
        return;
    // Every pointer is guarded before the first timer fires: a handler may delete a timer that
    // is due later in this same pass.
    QList<QPointer<GreenTimer>> guarded;
    guarded.reserve(due.size());
    for (const GreenTimer* timer : due)
        guarded.append(QPointer<GreenTimer>(const_cast<GreenTimer*>(timer)));
    for (const QPointer<GreenTimer>& timer : guarded) {
        if (timer)
            timer->onKickByMasterTimer();
    }
}

} // namespace green_timer_impl
