/*
 * Spreads socket workers at random over a set of threads that is started as a whole and stopped as
 * a whole. After a stop(), the next worker placed starts a new set, sized by the thread count held
 * then.
 */
#include "server/tcp_connection/src/impl/TcpSocketWorkerThreadPool.h"

#include "server/tcp_connection/src/impl/TcpSocketWorker.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerThread.h"

#include <QRandomGenerator>
#include <QThread>

namespace tcp_connection_impl {

TcpSocketWorkerThreadPool::TcpSocketWorkerThreadPool(int threadCount)
    : m_threadCount(threadCount)
{
    start();
}

TcpSocketWorkerThreadPool::~TcpSocketWorkerThreadPool() { stop(); }

TcpSocketWorkerThreadPool* TcpSocketWorkerThreadPool::global()
{
    static TcpSocketWorkerThreadPool pool;
    return &pool;
}

TcpSocketWorkerThread* TcpSocketWorkerThreadPool::startInWorkerThread(TcpSocketWorker* worker)
{
    if (m_threads.isEmpty()) {
        start();
    }
    // The bound is exclusive: 4 threads give 0 to 3. start() has left at least one thread to pick.
    const int index = int(QRandomGenerator::global()->bounded(quint32(m_threads.size())));
    TcpSocketWorkerThread* thread = m_threads.at(index);
    thread->startInThisThread(worker);
    return thread;
}

void TcpSocketWorkerThreadPool::setThreadCount(int threadCount) { m_threadCount = threadCount; }

void TcpSocketWorkerThreadPool::stop()
{
    // Deleting a thread quits and joins it.
    qDeleteAll(m_threads);
    // An empty list makes startInWorkerThread() start again, and keeps a second stop(), as from
    // the destructor, from deleting the threads twice.
    m_threads.clear();
}

void TcpSocketWorkerThreadPool::start()
{
    const int count = m_threadCount > 0 ? m_threadCount : QThread::idealThreadCount();
    for (int i = 0; i < qMax(1, count); ++i) {
        m_threads.append(new TcpSocketWorkerThread());
    }
}

} // namespace tcp_connection_impl
