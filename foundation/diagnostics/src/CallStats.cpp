/*
 * Totals call times per id in a hash of heap counters, which the destructor frees through clear().
 */
#include "foundation/diagnostics/src/CallStats.h"

#include "foundation/diagnostics/src/CallCounter.h"

#include <algorithm>

CallStats::~CallStats() { clear(); }

void CallStats::onCallFinished(int callId, long long nanosecsElapsed)
{
    // A new id inserts a null pointer, and the reference fills that slot without a second lookup.
    CallCounter*& counter = m_counters[callId];
    if (!counter)
        counter = new CallCounter(callId);
    counter->onCallFinished(nanosecsElapsed);
}

QList<CallCounter*> CallStats::callCountersSortedBySummaryElapsed() const
{
    QList<CallCounter*> result = m_counters.values();
    std::sort(result.begin(), result.end(), [](const CallCounter* a, const CallCounter* b) {
        return a->summaryNanosecsElapsed() > b->summaryNanosecsElapsed();
    });
    return result;
}

void CallStats::clear()
{
    // Counter pointers handed out earlier dangle from here.
    qDeleteAll(m_counters);
    m_counters.clear();
}
