#pragma once

#include <QList>

namespace tcp_connection_impl {

class TcpSocketWorker;
class TcpSocketWorkerThread;

/// The TCP worker threads of the process. Main thread only; no locks.
class TcpSocketWorkerThreadPool
{
public:
    /// 0 threads means QThread::idealThreadCount(). Starts them at once.
    explicit TcpSocketWorkerThreadPool(int threadCount = 0);
    ~TcpSocketWorkerThreadPool();
    TcpSocketWorkerThreadPool(const TcpSocketWorkerThreadPool&) = delete;
    TcpSocketWorkerThreadPool& operator=(const TcpSocketWorkerThreadPool&) = delete;

    /// The process-wide pool, built on the first call.
    static TcpSocketWorkerThreadPool* global();

    /// Places the worker on a thread picked at random, starting the threads when stopped; the
    /// thread it went to.
    TcpSocketWorkerThread* startInWorkerThread(TcpSocketWorker* worker);

    /// Takes effect at the next start.
    void setThreadCount(int threadCount);
    int threadCount() const { return m_threadCount; }
    int runningThreadCount() const { return int(m_threads.size()); }

    /// Quits and joins every thread; the workers still on them are destroyed there.
    void stop();

private:
    void start();

    int m_threadCount;
    QList<TcpSocketWorkerThread*> m_threads;
};

} // namespace tcp_connection_impl
