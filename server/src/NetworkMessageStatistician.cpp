/*
 * Measures how long messages take to process and adds each time to counters per message type,
 * which a repeating timer logs and clears. One stopwatch is shared by all messages, so start and
 * finish calls must alternate: a second start before the finish discards the time measured so far.
 */
#include "server/src/NetworkMessageStatistician.h"

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "foundation/diagnostics/src/CallCounter.h"

#include <QDebug>
#include <QStringList>
#include <QTimer>

using client_server_protocol::NetworkMessageType;

NetworkMessageStatistician::NetworkMessageStatistician(QObject* parent)
    : QObject(parent)
    , m_dumpTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("NetworkMessageStatistician"));
    m_dumpTimer->setInterval(DumpIntervalMillis);
    connect(m_dumpTimer, &QTimer::timeout, this, &NetworkMessageStatistician::dump);
    m_dumpTimer->start();
}

NetworkMessageStatistician::~NetworkMessageStatistician() = default;

void NetworkMessageStatistician::onProcessingStarted() { m_processingTimer.restart(); }

void NetworkMessageStatistician::onProcessingFinished(const NetworkMessageType& type)
{
    // The validity check covers a finish before the first start. Finishing does not stop the
    // watch, so a second finish without a new start would count from the same start again.
    const qint64 elapsed = m_processingTimer.isValid() ? m_processingTimer.nsecsElapsed() : 0;
    onProcessingFinished(type, elapsed);
}

void NetworkMessageStatistician::onProcessingFinished(
    const NetworkMessageType& type, qint64 nanosecsElapsed)
{
    // Integer division drops the fraction: 51,999,999 ns is logged as 51. Slow messages are
    // counted below like the others.
    if (nanosecsElapsed >= SlowProcessingNanosecs) {
        qWarning().noquote() << nanosecsElapsed / 1000000
                             << "milliseconds by processing:" << type.name();
    }
    m_callStats.onCallFinished(int(type.value()), nanosecsElapsed);
}

void NetworkMessageStatistician::dump()
{
    QStringList entries;
    const QList<CallCounter*> counters = m_callStats.callCountersSortedBySummaryElapsed();
    entries.reserve(counters.size());
    for (const CallCounter* counter : counters) {
        // The call id is the type's integer value recorded on finishing, so it converts back to
        // the name. An entry reads name:count:total milliseconds.
        entries.append(NetworkMessageType::fromInt(counter->callId()).name() + QLatin1Char(':')
            + QString::number(counter->callCount()) + QLatin1Char(':')
            + QString::number(counter->summaryMillisecsElapsed()));
    }
    qDebug().noquote() << objectName() + QLatin1Char('[') + entries.join(QLatin1String(", "))
            + QLatin1Char(']');
    // Only after the entries are built, because the counters they read come from these statistics.
    m_callStats.clear();
}
