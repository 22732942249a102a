#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <limits>

namespace storage_cache_impl {

/// The event-loop side of a cache that answers requests by reading the storage in bounded
/// steps: a turn works on the waiting requests for a few milliseconds, a bounded number of rows
/// per read, and the next turn is scheduled on every way out of a turn, a raising one included,
/// while any request waits. A zero-interval timer starts that turn as soon as the loop has
/// served what else waits, and at once when nothing does. Main thread only.
class StepScheduler
{
public:
    /// Work of one turn of the event loop before it yields, 8 ms: the other connections'
    /// messages wait no longer than that.
    static constexpr qint64 MillisPerTurn = 8;

    StepScheduler(const StepScheduler&) = delete;
    StepScheduler& operator=(const StepScheduler&) = delete;
    virtual ~StepScheduler() = default;

    /// The rows of one storage read, and the reads of one turn (within its time either way):
    /// smaller steps let a test cross many of them, or change a room in the middle of one.
    void setStepSize(qint64 rowsPerRead, qint64 readsPerTurn)
    {
        m_rowsPerRead = qMax<qint64>(rowsPerRead, 1);
        m_readsPerTurn = qMax<qint64>(readsPerTurn, 1);
    }

    /// One turn's work on the waiting requests; the event loop runs it while any wait, and
    /// whoever needs the answers sooner may too. What a step raises goes on to the caller.
    void takeSteps()
    {
        const NextTurn nextTurn(this);
        QElapsedTimer elapsed;
        elapsed.start();
        qint64 reads = 0;
        while (
            hasWaitingRequests() && elapsed.elapsed() < MillisPerTurn && reads < m_readsPerTurn) {
            if (takeStep())
                ++reads;
        }
    }

protected:
    explicit StepScheduler(qint64 rowsPerRead)
        : m_rowsPerRead(rowsPerRead)
    {
        m_turnTimer.setSingleShot(true);
        m_turnTimer.setInterval(0);
        QObject::connect(&m_turnTimer, &QTimer::timeout, &m_turnTimer, [this] { takeSteps(); });
    }

    qint64 rowsPerRead() const { return m_rowsPerRead; }
    /// After a request was added.
    void scheduleTurn() { m_turnTimer.start(); }

    virtual bool hasWaitingRequests() const = 0;
    /// Works on the first waiting request: answers it, drops it, reads for it or puts it
    /// behind the others. True when it read from the storage.
    virtual bool takeStep() = 0;

private:
    class NextTurn
    {
    public:
        explicit NextTurn(StepScheduler* scheduler)
            : m_scheduler(scheduler)
        { }
        NextTurn(const NextTurn&) = delete;
        NextTurn& operator=(const NextTurn&) = delete;
        ~NextTurn()
        {
            if (m_scheduler->hasWaitingRequests())
                m_scheduler->m_turnTimer.start();
        }

    private:
        StepScheduler* const m_scheduler;
    };

    qint64 m_rowsPerRead;
    qint64 m_readsPerTurn = std::numeric_limits<qint64>::max();
    QTimer m_turnTimer;
};

} // namespace storage_cache_impl
