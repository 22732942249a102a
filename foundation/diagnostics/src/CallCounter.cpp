/*
 * Sums call times in nanoseconds, leaving coarser units to the getters.
 */
#include "foundation/diagnostics/src/CallCounter.h"

CallCounter::CallCounter(int callId)
    : m_callId(callId)
{ }

void CallCounter::onCallFinished(long long nanosecsElapsed)
{
    ++m_callCount;
    m_summaryNanosecsElapsed += nanosecsElapsed;
}
