#pragma once

#include <QThread>

#include <atomic>

class QObject;

namespace tcp_connection_impl {

class TcpSocketWorker;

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

    /// On a worker thread: the object that keeps sockets still delivering their last bytes
    /// after their worker went; null elsewhere.
    static QObject* lingeringSocketParentOfCurrentThread();
    /// On a worker thread: records a live worker so that stopping the thread destroys it.
    static void registerWorkerOfCurrentThread(TcpSocketWorker* worker);
    static void unregisterWorkerOfCurrentThread(TcpSocketWorker* worker);

protected:
    void run() override;

private:
    std::atomic<bool> m_isRunning { false };
    // Lives on this thread while it runs; set before m_isRunning.
    QObject* m_gate = nullptr;
};

} // namespace tcp_connection_impl
