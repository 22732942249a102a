#pragma once

#include <QRunnable>

/// A task for the global thread pool that its owner cancels by id: the pool deletes the task
/// after it ran, so the owner keeps only smartRunnableId() and calls requestInterruption().
/// The body runs under the execution monitor, so an escaping exception is logged there.
class SmartRunnable : public QRunnable
{
public:
    SmartRunnable();
    ~SmartRunnable() override;

    /// Hands the task to the global thread pool. Start tasks this way rather than on the pool
    /// directly: the pool hands them to its threads under a Qt mutex, an ordering that
    /// ThreadSanitizer cannot see unless it is marked here and in run().
    static void start(SmartRunnable* task, int priority = 0);

    qint64 smartRunnableId() const { return m_id; }
    /// Withdraws the id; no effect for an id that is not live. Callable from any thread.
    static void requestInterruption(qint64 id);
    bool isInterruptionRequested() const;

    void run() override;

protected:
    /// The task's work; check isInterruptionRequested() between steps.
    virtual void runMonitored() = 0;

private:
    const qint64 m_id;
};
