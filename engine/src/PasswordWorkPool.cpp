#include "engine/src/PasswordWorkPool.h"

#include "engine/src/PasswordHashing.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/prime/src/ThreadSanitizer.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

#include <openssl/crypto.h>

#include <algorithm>

namespace {

// The mark of a job's hand-off to a pool thread, which Qt's pool orders unseen by
// ThreadSanitizer. The job is read before anything else the mark could be taken from, so the
// mark is this fixed address rather than the job itself.
const char kJobHandOff = 0;

// Frees what the stretch left of the crypto library's per-thread state while the job still runs.
// Left to the pool thread's exit, that clean-up would run after Qt has reported the thread ended,
// where the process's own exit may already be freeing the library's locks under it.
void freeThreadCryptoState() { OPENSSL_thread_stop(); }

} // namespace

PasswordWorkPool::PasswordWorkPool(QObject* parent, int threadCount)
    : QObject(parent)
{
    m_threads.setMaxThreadCount(threadCount > 0 ? threadCount : defaultThreadCount());
    m_threads.setObjectName(QStringLiteral("PasswordWorkPool"));
}

PasswordWorkPool::~PasswordWorkPool()
{
    m_lanes.clear();
    m_laneTurns.clear();
    m_waitingJobCount = 0;
    // A running job reports back to this object: it must be done before the object goes.
    m_threads.waitForDone();
}

int PasswordWorkPool::defaultThreadCount() { return std::max(1, QThread::idealThreadCount() / 2); }

void PasswordWorkPool::verify(
    QObject* context, const QString& stored, const QString& sha1Hex, std::function<void(bool)> done)
{
    submit(
        context, [stored, sha1Hex] { return PasswordHashing::matches(stored, sha1Hex); },
        std::move(done));
}

void PasswordWorkPool::stretch(QObject* context, const QString& sha1Hex,
    std::function<void(QString)> done, std::function<void()> failed)
{
    submit(
        context, [sha1Hex] { return PasswordHashing::storedForm(sha1Hex); }, std::move(done),
        QByteArray(), std::move(failed));
}

QList<QString> PasswordWorkPool::stretchAllAndWait(const QList<QString>& sha1Hexes)
{
    QList<QString> results(sha1Hexes.size());
    // Each job writes its own element only; the list is not touched otherwise until all are done.
    QString* out = results.data();
    QSemaphore finished;
    for (qsizetype i = 0; i < sha1Hexes.size(); ++i) {
        std::function<void()> task = [&sha1Hexes, &finished, out, i] {
            ThreadSanitizer::acquire(&kJobHandOff);
            // A stretch that throws leaves its value empty; the caller must not wait for ever.
            ExecutionMonitor::execute(
                [&] { out[i] = PasswordHashing::storedForm(sha1Hexes.at(i)); });
            freeThreadCryptoState();
            ThreadSanitizer::release(&finished);
            finished.release();
        };
        ThreadSanitizer::release(&kJobHandOff);
        m_threads.start(std::move(task));
    }
    finished.acquire(int(sha1Hexes.size()));
    ThreadSanitizer::acquire(&finished);
    return results;
}

void PasswordWorkPool::enqueue(
    QObject* context, const QByteArray& lane, Work work, std::function<void()> failed)
{
    QQueue<WaitingJob>& jobs = m_lanes[lane];
    if (jobs.isEmpty()) {
        m_laneTurns.enqueue(lane);
    }
    jobs.enqueue(WaitingJob { context, std::move(work), std::move(failed) });
    ++m_waitingJobCount;
    feed();
}

bool PasswordWorkPool::takeNext(WaitingJob* job)
{
    if (m_laneTurns.isEmpty()) {
        return false;
    }
    const QByteArray lane = m_laneTurns.dequeue();
    const auto found = m_lanes.find(lane);
    *job = found->dequeue();
    --m_waitingJobCount;
    if (found->isEmpty()) {
        m_lanes.erase(found);
    } else {
        m_laneTurns.enqueue(lane);
    }
    return true;
}

void PasswordWorkPool::feed()
{
    WaitingJob job;
    while (m_queuedJobCount < kMaxQueuedJobs && takeNext(&job)) {
        if (!job.context) {
            continue;
        }
        ++m_queuedJobCount;
        std::function<void()> task = [this, job = std::move(job)]() mutable {
            ThreadSanitizer::acquire(&kJobHandOff);
            std::function<void()> deliver;
            // Like every other thread's work: an exception is logged and this thread goes on,
            // and the job's place on the threads is given back all the same.
            if (ExecutionMonitor::execute([&] { deliver = job.work(); }) != 0) {
                deliver = std::move(job.failed);
            }
            freeThreadCryptoState();
            Finished finished { job.context, std::move(deliver) };
            {
                const ThreadSanitizer::LockGuard lock(m_finishedMutex);
                m_finished.push_back(std::move(finished));
            }
            QMetaObject::invokeMethod(this, "takeFinished", Qt::QueuedConnection);
        };
        ThreadSanitizer::release(&kJobHandOff);
        m_threads.start(std::move(task));
    }
}

void PasswordWorkPool::takeFinished()
{
    std::deque<Finished> finished;
    {
        const ThreadSanitizer::LockGuard lock(m_finishedMutex);
        finished.swap(m_finished);
    }
    for (Finished& job : finished) {
        --m_queuedJobCount;
        if (job.context && job.deliver) {
            job.deliver();
        }
    }
    feed();
}
