/*
 * Detects a blocked event loop by how late a repeating timer tick arrives, since a blocked loop
 * cannot deliver it.
 */
#include "foundation/diagnostics/src/EventLoopFreezeLogger.h"

#include <QDateTime>
#include <QDebug>
#include <QThread>
#include <QTimer>

namespace {
constexpr int TickIntervalMs = 100;
constexpr qint64 ReportedLatenessMs = 100;
} // namespace

EventLoopFreezeLogger::EventLoopFreezeLogger(QObject* parent)
    : QObject(parent)
    , m_previousTickUtcMillis(QDateTime::currentMSecsSinceEpoch())
    , m_timer(new QTimer(this))
{
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(TickIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &EventLoopFreezeLogger::onService);
    m_timer->start();
}

void EventLoopFreezeLogger::onService()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Ticks 350 ms apart give 250, which is logged; 200 ms apart give 100, which is not above the
    // limit.
    const qint64 lateness = now - m_previousTickUtcMillis - TickIntervalMs;
    // Moved on at every tick, so one freeze is not counted again.
    m_previousTickUtcMillis = now;
    if (lateness > ReportedLatenessMs)
        qWarning() << "Freeze for" << lateness << "millis in"
                   << QThread::currentThread()->objectName();
}
