/*
 * Measures on a monotonic clock how long a sent message takes to be acknowledged and to reach its
 * last expected receiver. A send opens a pending entry under a new id; acknowledgement and
 * receptions find it by that id, in either order, and it goes once both are complete or the send
 * is dropped. One mutex guards entries and totals. start() sets the zero of the per-second counts,
 * so it belongs before the first send.
 */
#include "tools/load/src/LatencyTracker.h"

#include <QMutexLocker>

#include <chrono>

namespace load_tool {

qint64 LatencyTracker::nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void LatencyTracker::start()
{
    QMutexLocker locker(&m_mutex);
    m_startNs = nowNs();
}

quint64 LatencyTracker::registerSend(int expectedReceivers)
{
    const qint64 now = nowNs();
    QMutexLocker locker(&m_mutex);
    const quint64 sendId = m_nextSendId++;
    Pending pending;
    pending.sentNs = now;
    pending.remainingReceivers = expectedReceivers;
    m_pending.insert(sendId, pending);
    ++m_totals.sent;
    countInSecond(&m_totals.sentPerSecond, now);
    return sendId;
}

void LatencyTracker::acknowledged(quint64 sendId, bool isError, const QString& errorText)
{
    // Read before locking, so that waiting for the mutex does not lengthen the latency.
    const qint64 now = nowNs();
    QMutexLocker locker(&m_mutex);
    const auto it = m_pending.find(sendId);
    // Errors count even for an id no longer pending; the first non-empty text is kept.
    if (isError) {
        ++m_totals.acknowledgeErrors;
        if (m_totals.firstErrorText.isEmpty()) {
            m_totals.firstErrorText = errorText;
        }
    }
    if (it == m_pending.end()) {
        return;
    }
    ++m_totals.acknowledged;
    m_totals.acknowledgeLatenciesNs.append(now - it->sentNs);
    it->isAcknowledged = true;
    finishIfComplete(it);
}

void LatencyTracker::received(quint64 sendId)
{
    const qint64 now = nowNs();
    QMutexLocker locker(&m_mutex);
    ++m_totals.receptions;
    const auto it = m_pending.find(sendId);
    if (it == m_pending.end() || it->remainingReceivers <= 0) {
        ++m_totals.unexpectedReceptions;
        return;
    }
    if (--it->remainingReceivers == 0) {
        // The last expected member got it: that is the delivery latency of the message.
        m_totals.deliveryLatenciesNs.append(now - it->sentNs);
        ++m_totals.delivered;
        countInSecond(&m_totals.deliveredPerSecond, now);
    }
    finishIfComplete(it);
}

void LatencyTracker::dropped(quint64 sendId)
{
    QMutexLocker locker(&m_mutex);
    m_pending.remove(sendId);
}

// Needs the mutex held. It may erase the entry, so callers must not use the iterator afterwards.
void LatencyTracker::finishIfComplete(QHash<quint64, Pending>::iterator it)
{
    if (it->isAcknowledged && it->remainingReceivers <= 0) {
        m_pending.erase(it);
    }
}

void LatencyTracker::countInSecond(QList<int>* perSecond, qint64 nowNs)
{
    // 2.5 s after the start gives index 2 and a list of at least three entries; times before the
    // start count in second 0.
    const qsizetype second = qMax<qint64>(0, (nowNs - m_startNs) / 1000000000);
    if (perSecond->size() <= second) {
        perSecond->resize(second + 1, 0);
    }
    ++(*perSecond)[second];
}

LatencyTracker::Snapshot LatencyTracker::snapshot() const
{
    QMutexLocker locker(&m_mutex);
    Snapshot result = m_totals;
    result.pending = m_pending.size();
    return result;
}

qint64 LatencyTracker::pendingCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_pending.size();
}

} // namespace load_tool
