#pragma once

#include <QtGlobal>

/// The number and the summed duration of the calls of one call id.
class CallCounter
{
public:
    explicit CallCounter(int callId);

    int callId() const { return m_callId; }
    void onCallFinished(long long nanosecsElapsed);
    qint64 callCount() const { return m_callCount; }
    qint64 summaryNanosecsElapsed() const { return m_summaryNanosecsElapsed; }
    qint64 summaryMicrosecsElapsed() const { return m_summaryNanosecsElapsed / 1000; }
    qint64 summaryMillisecsElapsed() const { return m_summaryNanosecsElapsed / 1000000; }

private:
    int m_callId;
    qint64 m_callCount = 0;
    qint64 m_summaryNanosecsElapsed = 0;
};
