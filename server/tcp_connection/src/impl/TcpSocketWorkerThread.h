#pragma once

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QThread>
#include <QVarLengthArray>

#include <atomic>
#include <memory>
#include <mutex>

class QObject;

namespace tcp_connection_impl {

class OutgoingFrame;
class TcpSocketWorker;
struct ReceiveBacklog;

/// One TCP worker thread: an event loop under the execution monitor, serving the workers placed
/// on it. Started by its constructor; its destructor quits and joins it, after which every
/// worker and socket still on it has been destroyed on it.
class TcpSocketWorkerThread : public QThread
{
    Q_OBJECT

public:
    TcpSocketWorkerThread();
    ~TcpSocketWorkerThread() override;

    /// Moves the worker (with its socket) here and queues its init(). Main thread.
    void startInThisThread(TcpSocketWorker* worker);

    /// Any thread: queues a frame for a worker on this thread or, without a frame, the worker's
    /// close once what was queued before it is written. Everything queued before this thread
    /// takes it reaches it with one wake-up, in the order it was queued; a worker gone by then
    /// gets nothing, and a thread that stopped takes nothing more. While the calling thread's
    /// commit gate releases a pass, what is delivered is gathered per worker thread and handed
    /// over when the release ends, with one lock and at most one wake-up per thread.
    void deliver(
        const QPointer<TcpSocketWorker>& worker, QSharedPointer<const OutgoingFrame> frame);
    /// As deliver(): queues the worker's deletion on this thread, behind what was queued for it.
    void deliverRelease(const QPointer<TcpSocketWorker>& worker);
    /// As deliver(): tells the worker that what its client sent has drained, so that it may
    /// read its socket again.
    void deliverResume(const QPointer<TcpSocketWorker>& worker);
    /// As deliver(): aborts the worker's connection, dropping what it still holds.
    void deliverAbort(const QPointer<TcpSocketWorker>& worker);
    /// As deliver(), from the thread that encoded the frame the worker waits for.
    void deliverEncoded(const QPointer<TcpSocketWorker>& worker);
    /// On this thread: hands what was delivered to its workers.
    void runDeliveries();
    /// Wake-ups of worker threads by deliveries so far, in the whole process: lets a test count
    /// what a release costs them.
    static qint64 wakeUpCount() { return s_wakeUpCount.load(std::memory_order_relaxed); }

    /// On a worker thread: the object that keeps sockets still delivering their last bytes
    /// after their worker went; null elsewhere.
    static QObject* lingeringSocketParentOfCurrentThread();
    /// On a worker thread: records a live worker so that stopping the thread destroys it.
    static void registerWorkerOfCurrentThread(TcpSocketWorker* worker);
    static void unregisterWorkerOfCurrentThread(TcpSocketWorker* worker);

protected:
    void run() override;

private:
    enum class DeliveryKind {
        Frame,
        Close,
        Release,
        Resume,
        Abort,
        Encoded,
    };
    struct Delivery
    {
        QPointer<TcpSocketWorker> worker;
        // Null unless kind is Frame.
        QSharedPointer<const OutgoingFrame> frame;
        DeliveryKind kind = DeliveryKind::Frame;
    };
    struct Gathered;

    /// The frames for one thread that a release gathers before it hands them on: one wake-up
    /// for many, and still a steady stream to the thread through a long release.
    static constexpr qsizetype MaxGatheredDeliveries = 64;

    void deliverOne(Delivery&& delivery);
    /// Appends under the lock; true when the queue was empty, so that the thread must be woken.
    bool enqueue(Delivery&& delivery);
    bool enqueue(QList<Delivery>&& deliveries);
    void wake();
    static QVarLengthArray<Gathered, 16>& gatheredOfThisThread();
    static void handOverGathered();

    static inline std::atomic<qint64> s_wakeUpCount { 0 };

    std::atomic<bool> m_isRunning { false };
    std::mutex m_deliveriesMutex;
    // Both guarded by m_deliveriesMutex.
    QList<Delivery> m_deliveries;
    bool m_isAcceptingDeliveries = false;
    // Lives on this thread while it runs; set before m_isRunning.
    QObject* m_gate = nullptr;
};

/// Where one connection's frames go: to its worker, through the worker's thread. Copied freely on
/// the connection's thread; a thread or worker that went takes nothing.
struct WorkerRoute
{
    QPointer<TcpSocketWorkerThread> thread;
    QPointer<TcpSocketWorker> worker;
    // Counts the frames on their way, so that the connection's next message waits for them
    // when there are too many (see ReceiveBacklog::isOutputFull).
    std::shared_ptr<ReceiveBacklog> backlog;

    void send(QSharedPointer<const OutgoingFrame> frame) const;
    void closeAfterFlush() const
    {
        if (thread) {
            thread->deliver(worker, nullptr);
        }
    }
    /// Deletes the worker on its thread once what was sent before has reached it.
    void release() const
    {
        if (thread) {
            thread->deliverRelease(worker);
        }
    }
    void resumeReading() const
    {
        if (thread) {
            thread->deliverResume(worker);
        }
    }
    void abort() const
    {
        if (thread) {
            thread->deliverAbort(worker);
        }
    }
};

} // namespace tcp_connection_impl
