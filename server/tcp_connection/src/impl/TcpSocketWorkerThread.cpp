#include "server/tcp_connection/src/impl/TcpSocketWorkerThread.h"

#include "server/tcp_connection/src/impl/EpollEventDispatcher.h"

#include "foundation/commit_gate/src/CommitGate.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "server/tcp_connection/src/impl/ConnectionInbox.h"
#include "server/tcp_connection/src/impl/OutgoingFrame.h"
#include "server/tcp_connection/src/impl/TcpSocketWorker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

namespace tcp_connection_impl {

namespace {

// Both belong to the worker thread that set them and are touched only there.
thread_local QObject* t_lingeringSocketParent = nullptr;
thread_local QSet<TcpSocketWorker*>* t_workers = nullptr;

// Receives the workers' start on their thread. It is this thread's own object, so the first
// code there that touches a worker is ours, after the mark that orders the main thread's work
// on the worker before it (Qt's posted-event queue orders it too, unseen by ThreadSanitizer).
class WorkerStartGate : public QObject
{
    Q_OBJECT

public:
    explicit WorkerStartGate(TcpSocketWorkerThread* thread)
        : m_thread(thread)
    { }

    Q_INVOKABLE void start(QObject* worker)
    {
        ThreadSanitizer::acquire(worker);
        static_cast<TcpSocketWorker*>(worker)->init();
    }

    Q_INVOKABLE void runDeliveries() { m_thread->runDeliveries(); }

private:
    TcpSocketWorkerThread* const m_thread;
};

} // namespace

TcpSocketWorkerThread::TcpSocketWorkerThread()
{
    setObjectName(QLatin1String("TcpSocketWorkerThread-") + QString::number(quintptr(this), 16));
    // A wake-up of a thread with many sockets costs what is ready, not what is open.
    setEventDispatcher(new EpollEventDispatcher());
    start(QThread::InheritPriority);
    // Work is posted to the thread only once its event loop's wake-up exists, which also gives
    // ThreadSanitizer the ordering that Qt's thread start makes unseen.
    if (isRunning()) {
        m_isRunning.wait(false, std::memory_order_acquire);
    }
}

TcpSocketWorkerThread::~TcpSocketWorkerThread()
{
    // The wake-up that quit() writes, and the thread's closing of it once its loop ended,
    // are ordered inside the event loop's library, unseen by ThreadSanitizer.
    ThreadSanitizer::release(&m_isRunning);
    quit();
    wait();
    // wait() returns on Qt's own state, an ordering ThreadSanitizer cannot see.
    ThreadSanitizer::acquire(this);
}

void TcpSocketWorkerThread::startInThisThread(TcpSocketWorker* worker)
{
    worker->moveToThread(this);
    ThreadSanitizer::release(worker);
    // By name: a call by member pointer allocates its slot object here and frees it there.
    QMetaObject::invokeMethod(
        m_gate, "start", Qt::AutoConnection, Q_ARG(QObject*, static_cast<QObject*>(worker)));
}

struct TcpSocketWorkerThread::Gathered
{
    QPointer<TcpSocketWorkerThread> thread;
    QList<Delivery> deliveries;
};

QVarLengthArray<TcpSocketWorkerThread::Gathered, 16>& TcpSocketWorkerThread::gatheredOfThisThread()
{
    // What the calling thread delivered during its gate's release, per worker thread, in the
    // order of the calls; handed over when the release ends. Touched only by its own thread.
    static thread_local QVarLengthArray<Gathered, 16> gathered;
    return gathered;
}

void TcpSocketWorkerThread::deliver(
    const QPointer<TcpSocketWorker>& worker, QSharedPointer<const OutgoingFrame> frame)
{
    const DeliveryKind kind = frame ? DeliveryKind::Frame : DeliveryKind::Close;
    deliverOne(Delivery { worker, std::move(frame), kind });
}

void WorkerRoute::send(QSharedPointer<const OutgoingFrame> frame) const
{
    if (!thread) {
        return;
    }
    if (backlog) {
        backlog->framesSent.fetch_add(1);
    }
    thread->deliver(worker, std::move(frame));
}

void TcpSocketWorkerThread::deliverRelease(const QPointer<TcpSocketWorker>& worker)
{
    deliverOne(Delivery { worker, nullptr, DeliveryKind::Release });
}

void TcpSocketWorkerThread::deliverResume(const QPointer<TcpSocketWorker>& worker)
{
    deliverOne(Delivery { worker, nullptr, DeliveryKind::Resume });
}

void TcpSocketWorkerThread::deliverAbort(const QPointer<TcpSocketWorker>& worker)
{
    deliverOne(Delivery { worker, nullptr, DeliveryKind::Abort });
}

void TcpSocketWorkerThread::deliverEncoded(const QPointer<TcpSocketWorker>& worker)
{
    deliverOne(Delivery { worker, nullptr, DeliveryKind::Encoded });
}

void TcpSocketWorkerThread::deliverOne(Delivery&& delivery)
{
    CommitGate& gate = CommitGate::ofThisThread();
    if (!gate.isReleasing()) {
        if (enqueue(std::move(delivery))) {
            wake();
        }
        return;
    }
    // A release hands on the answers and events of a whole pass: delivered one by one, they
    // would wake the worker threads, quicker than this one, once for nearly every message.
    QVarLengthArray<Gathered, 16>& gathered = gatheredOfThisThread();
    if (gathered.isEmpty()) {
        gate.runAtEndOfRelease(&TcpSocketWorkerThread::handOverGathered);
    }
    auto it = std::find_if(gathered.begin(), gathered.end(),
        [this](const Gathered& entry) { return entry.thread == this; });
    if (it == gathered.end()) {
        gathered.append(Gathered { QPointer<TcpSocketWorkerThread>(this), {} });
        it = gathered.end() - 1;
    }
    it->deliveries.append(std::move(delivery));
    // A long release hands on its frames in shares, so that the workers need not wait for its
    // end to start writing.
    if (it->deliveries.size() >= MaxGatheredDeliveries) {
        if (enqueue(std::move(it->deliveries))) {
            wake();
        }
        it->deliveries.clear();
    }
}

void TcpSocketWorkerThread::handOverGathered()
{
    QVarLengthArray<Gathered, 16> gathered = std::move(gatheredOfThisThread());
    gatheredOfThisThread().clear();
    for (Gathered& entry : gathered) {
        // A thread stopped since takes nothing, as a direct delivery would find it.
        if (entry.thread && entry.thread->enqueue(std::move(entry.deliveries))) {
            entry.thread->wake();
        }
    }
}

bool TcpSocketWorkerThread::enqueue(Delivery&& delivery)
{
    const ThreadSanitizer::LockGuard lock(m_deliveriesMutex);
    if (!m_isAcceptingDeliveries) {
        return false;
    }
    const bool isFirst = m_deliveries.isEmpty();
    m_deliveries.append(std::move(delivery));
    return isFirst;
}

bool TcpSocketWorkerThread::enqueue(QList<Delivery>&& deliveries)
{
    const ThreadSanitizer::LockGuard lock(m_deliveriesMutex);
    if (!m_isAcceptingDeliveries || deliveries.isEmpty()) {
        return false;
    }
    const bool isFirst = m_deliveries.isEmpty();
    if (isFirst && m_deliveries.capacity() < deliveries.size()) {
        m_deliveries.swap(deliveries);
    } else {
        m_deliveries.append(std::move(deliveries));
    }
    return isFirst;
}

void TcpSocketWorkerThread::wake()
{
    // Only the delivery that found the queue empty wakes the thread: the ones after it are taken
    // with it. The gate lives until the queue stops accepting, which happens on this side of a
    // quit() only, so it still lives here.
    s_wakeUpCount.fetch_add(1, std::memory_order_relaxed);
    QMetaObject::invokeMethod(m_gate, "runDeliveries", Qt::QueuedConnection);
}

void TcpSocketWorkerThread::runDeliveries()
{
    QList<Delivery> deliveries;
    {
        const ThreadSanitizer::LockGuard lock(m_deliveriesMutex);
        deliveries.swap(m_deliveries);
    }
    // Workers are deleted on this thread only, so a live pointer stays live through the call.
    for (const Delivery& delivery : std::as_const(deliveries)) {
        if (!delivery.worker) {
            continue;
        }
        switch (delivery.kind) {
        case DeliveryKind::Frame:
            delivery.worker->send(delivery.frame);
            break;
        case DeliveryKind::Close:
            delivery.worker->closeAfterFlush();
            break;
        case DeliveryKind::Release:
            delivery.worker->release();
            break;
        case DeliveryKind::Resume:
            delivery.worker->resumeReading();
            break;
        case DeliveryKind::Abort:
            delivery.worker->abortConnection();
            break;
        case DeliveryKind::Encoded:
            delivery.worker->onFrameEncoded();
            break;
        }
    }
    // The emptied array goes back for the next batch, so that the delivering thread does not
    // grow a new one from nothing every time.
    deliveries.clear();
    const ThreadSanitizer::LockGuard lock(m_deliveriesMutex);
    if (m_deliveries.isEmpty() && m_deliveries.capacity() < deliveries.capacity()) {
        m_deliveries.swap(deliveries);
    }
}

QObject* TcpSocketWorkerThread::lingeringSocketParentOfCurrentThread()
{
    return t_lingeringSocketParent;
}

void TcpSocketWorkerThread::registerWorkerOfCurrentThread(TcpSocketWorker* worker)
{
    if (t_workers) {
        t_workers->insert(worker);
    }
}

void TcpSocketWorkerThread::unregisterWorkerOfCurrentThread(TcpSocketWorker* worker)
{
    if (t_workers) {
        t_workers->remove(worker);
    }
}

void TcpSocketWorkerThread::run()
{
    ExecutionMonitor::execute([this] {
        WorkerStartGate gate(this);
        m_gate = &gate;
        {
            const ThreadSanitizer::LockGuard lock(m_deliveriesMutex);
            m_isAcceptingDeliveries = true;
        }
        m_isRunning.store(true, std::memory_order_release);
        m_isRunning.notify_all();
        QObject lingeringSockets;
        QSet<TcpSocketWorker*> workers;
        t_lingeringSocketParent = &lingeringSockets;
        t_workers = &workers;

        QThread::run();
        ThreadSanitizer::acquire(&m_isRunning);

        // Stopped while connections live: what was queued to them still runs (an init() among
        // it registers its worker), and then every worker and socket is destroyed here, on the
        // thread they belong to, instead of never.
        QCoreApplication::sendPostedEvents(nullptr, 0);
        {
            const ThreadSanitizer::LockGuard lock(m_deliveriesMutex);
            m_isAcceptingDeliveries = false;
        }
        runDeliveries();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t_lingeringSocketParent = nullptr;
        while (!workers.isEmpty()) {
            delete *workers.begin();
        }
        t_workers = nullptr;
    });
    ThreadSanitizer::release(this);
}

} // namespace tcp_connection_impl

#include "TcpSocketWorkerThread.moc"
