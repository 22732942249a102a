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
