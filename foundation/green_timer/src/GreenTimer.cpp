/*
 * Acts as a thin front for the current thread's context: starting, stopping and querying all go to
 * that schedule, and the timer itself keeps only its interval and flag. The context calls back
 * when the timer is due.
 */
#include "foundation/green_timer/src/GreenTimer.h"

#include "foundation/green_timer/src/impl/GreenTimerContext.h"

#include <QDateTime>

using green_timer_impl::GreenTimerContext;

GreenTimer::GreenTimer(QObject* parent)
    : QObject(parent)
{ }

// The schedule holds bare pointers, so the entry must go before the object does.
GreenTimer::~GreenTimer()
{
    GreenTimerContext::instanceForCurrentThread()->onGreenTimerIsAboutToBeDestroyed(this);
}

void GreenTimer::setInterval(qint64 ms) { m_interval = ms; }

void GreenTimer::setSingleShot(bool singleShot) { m_singleShot = singleShot; }

void GreenTimer::start()
{
    GreenTimerContext::instanceForCurrentThread()->scheduleKick(this, m_interval);
}

void GreenTimer::start(qint64 ms)
{
    setInterval(ms);
    start();
}

void GreenTimer::stop() { GreenTimerContext::instanceForCurrentThread()->cancelKick(this); }

bool GreenTimer::isActive() const
{
    return GreenTimerContext::instanceForCurrentThread()->contains(this);
}

qint64 GreenTimer::remainingTime() const
{
    const qint64 shot = GreenTimerContext::instanceForCurrentThread()->shotUtcInMillis(this);
    if (shot == -1)
        return -1;
    // Turns negative when the timer is due but the next service pass has not come yet.
    return shot - QDateTime::currentMSecsSinceEpoch();
}

void GreenTimer::onKickByMasterTimer()
{
    // Rescheduling comes first, so that a handler sees a repeating timer as active and its stop()
    // removes the new entry. Nothing touches the timer after the signal, so a handler may delete
    // it.
    if (!m_singleShot)
        GreenTimerContext::instanceForCurrentThread()->scheduleKick(this, m_interval);
    emit timeout();
}

bool GreenTimer::event(QEvent* event) { return QObject::event(event); }
