#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <cstdint>

namespace load_tool {

/// One timed exchange of a measured phase: when it ended and how long it took, on the clock of
/// LatencyTracker::nowNs().
struct TimedEvent
{
    qint64 atNs = 0;
    qint64 tookNs = 0;
};

/// Follows every sent text message from its send to its acknowledgement and to its arrival at
/// each expected receiver. Safe from any thread: the workers' senders and receivers share it
/// under one lock, held only for a hash look-up.
class LatencyTracker
{
public:
    /// Nanoseconds of a monotonic clock shared by all threads.
    static qint64 nowNs();

    /// Starts the per-second counts at now.
    void start();

    /// A new send id, with the number of other members that must receive the message.
    quint64 registerSend(int expectedReceivers);
    void acknowledged(quint64 sendId, bool isError, const QString& errorText);
    void received(quint64 sendId);
    /// A send whose request never left (the connection was lost).
    void dropped(quint64 sendId);

    struct Snapshot
    {
        qint64 sent = 0;
        qint64 acknowledged = 0;
        qint64 acknowledgeErrors = 0;
        QString firstErrorText;
        qint64 delivered = 0; // messages that reached every expected receiver
        qint64 pending = 0; // messages still waiting for a receiver or the acknowledgement
        qint64 receptions = 0;
        qint64 unexpectedReceptions = 0;
        QList<qint64> deliveryLatenciesNs; // one per delivered message: send to last receiver
        QList<qint64> acknowledgeLatenciesNs;
        QList<int> sentPerSecond;
        QList<int> deliveredPerSecond;
    };
    Snapshot snapshot() const;
    qint64 pendingCount() const;

private:
    struct Pending
    {
        qint64 sentNs = 0;
        int remainingReceivers = 0;
        bool isAcknowledged = false;
    };
    void finishIfComplete(QHash<quint64, Pending>::iterator it);
    void countInSecond(QList<int>* perSecond, qint64 nowNs);

    mutable QMutex m_mutex;
    qint64 m_startNs = 0;
    quint64 m_nextSendId = 1;
    QHash<quint64, Pending> m_pending;
    Snapshot m_totals;
};

} // namespace load_tool
