/*
 * Starts a real pool, hands it workers that own real TLS sockets, and checks where they end up.
 * Each worker's thread is questioned from inside by a small probe object, which travels there,
 * records what it sees and travels back to the test's thread. QPointers to worker and socket then
 * show when both have been destroyed, first through stopping the pool and later through deleting a
 * single worker. The steps depend on their order, as the last part checks that a stopped pool
 * comes back to life.
 */
#include "server/tcp_connection/src/impl/TcpSocketWorkerThreadPool.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"

#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "test_support/src/WaitUntil.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSslSocket>
#include <QThread>

using tcp_connection_impl::TcpSocketWorker;
using tcp_connection_impl::TcpSocketWorkerThreadPool;

namespace {

struct PlacedWorker
{
    QPointer<TcpSocketWorker> worker;
    QPointer<QSslSocket> socket;
};

// Neither raw pointer is deleted here. The returned QPointers only watch, and turn null once the
// objects are destroyed on the worker's thread.
PlacedWorker place(TcpSocketWorkerThreadPool* pool)
{
    auto* socket = new QSslSocket();
    auto* worker = new TcpSocketWorker(socket);
    pool->startInWorkerThread(worker);
    return { worker, socket };
}

// What a worker's thread says about itself, asked on that thread.
struct ThreadFacts
{
    QThread* thread = nullptr;
    QString name;
    bool isMonitored = false;
};

// Called by name, so that no slot object is made on one thread and freed on the other.
class ThreadProbe : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void ask()
    {
        // Pairs with the release in factsOf(), as the release below pairs with the acquire there,
        // so that ThreadSanitizer sees both handovers of the probe.
        ThreadSanitizer::acquire(this);
        facts.thread = QThread::currentThread();
        facts.name = QThread::currentThread()->objectName();
        facts.isMonitored = ExecutionMonitor::instanceForCurrentThread() != nullptr;
        // An object can only be pushed away by the thread it lives on, so the probe must send
        // itself home here. Otherwise its destructor in factsOf() would run on a different thread
        // from the one it belongs to.
        moveToThread(m_home);
        ThreadSanitizer::release(this);
    }

    ThreadFacts facts;
    QThread* m_home = QThread::currentThread();
};

// The worker must still exist, and its thread must be running an event loop other than the
// caller's. The blocking call waits for ask() to return, and on the caller's own thread it would
// deadlock.
ThreadFacts factsOf(TcpSocketWorker* worker)
{
    ThreadProbe probe;
    probe.moveToThread(worker->thread());
    ThreadSanitizer::release(&probe);
    QMetaObject::invokeMethod(&probe, "ask", Qt::BlockingQueuedConnection);
    ThreadSanitizer::acquire(&probe);
    return probe.facts;
}

} // namespace

TEST(TcpSocketWorkerThreadPoolTest, IdealThreadCountOfMonitoredNamedThreadsServeWorkersAtRandom)
{
    TcpSocketWorkerThreadPool pool;
    EXPECT_EQ(pool.runningThreadCount(), QThread::idealThreadCount());

    QList<PlacedWorker> placed;
    for (int i = 0; i < 64; ++i) {
        placed.append(place(&pool));
    }
    QSet<QThread*> threads;
    const QRegularExpression name(QStringLiteral("^TcpSocketWorkerThread-[0-9a-f]+$"));
    for (const PlacedWorker& p : placed) {
        const ThreadFacts facts = factsOf(p.worker);
        EXPECT_NE(facts.thread, QThread::currentThread());
        EXPECT_EQ(p.socket->thread(), facts.thread) << "the socket moves with its worker";
        EXPECT_TRUE(name.match(facts.name).hasMatch()) << facts.name.toStdString();
        // The suffix is the QThread's address in hexadecimal: an object at 0x7f10 is named
        // TcpSocketWorkerThread-7f10.
        EXPECT_EQ(facts.name,
            QStringLiteral("TcpSocketWorkerThread-") + QString::number(quintptr(facts.thread), 16));
        EXPECT_TRUE(facts.isMonitored);
        threads.insert(facts.thread);
    }
    // With two threads picked evenly, all 64 workers would share one with a chance of 2 in 2^64. A
    // single-core machine has only one thread to offer, so the check is skipped there.
    if (QThread::idealThreadCount() > 1) {
        // 64 workers all on one thread of several would be a broken choice, not bad luck.
        EXPECT_GT(threads.size(), 1);
    }

    // Stopping joins the threads and destroys on them the workers and sockets still there.
    pool.stop();
    EXPECT_EQ(pool.runningThreadCount(), 0);
    for (const PlacedWorker& p : placed) {
        EXPECT_TRUE(p.worker.isNull());
        EXPECT_TRUE(p.socket.isNull());
    }

    // The next worker starts them again.
    pool.setThreadCount(2);
    const PlacedWorker again = place(&pool);
    EXPECT_EQ(pool.runningThreadCount(), 2);
    EXPECT_NE(factsOf(again.worker).thread, QThread::currentThread());
    again.worker->deleteLater();
    EXPECT_TRUE(test_support::waitUntil([&] { return again.worker.isNull(); }));
    EXPECT_TRUE(again.socket.isNull());
}

#include "TcpSocketWorkerThreadPoolTest.moc"
