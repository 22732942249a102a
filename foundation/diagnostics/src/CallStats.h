#pragma once

#include <QHash>
#include <QList>

class CallCounter;

/// Call counters per call id, owned by the stats. Used on one thread; takes no locks.
class CallStats
{
public:
    CallStats() = default;
    ~CallStats();
    CallStats(const CallStats&) = delete;
    CallStats& operator=(const CallStats&) = delete;

    /// Adds one call of the id, making its counter on the first call.
    void onCallFinished(int callId, long long nanosecsElapsed);
    /// Every counter, the largest summed time first. The stats keep owning them.
    QList<CallCounter*> callCountersSortedBySummaryElapsed() const;
    /// Deletes every counter.
    void clear();

private:
    QHash<int, CallCounter*> m_counters;
};
