#include "engine/src/PasswordWorkPool.h"

#include "engine/src/PasswordHashing.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/prime/src/ThreadSanitizer.h"

#include <QDebug>
#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

#include <openssl/crypto.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace {

// The mark of a job's hand-off to a pool thread, which Qt's pool orders unseen by
// ThreadSanitizer. The job is read before anything else the mark could be taken from, so the
// mark is this fixed address rather than the job itself.
const char kJobHandOff = 0;

// Frees what the stretch left of the crypto library's per-thread state while the job still runs.
// Left to the pool thread's exit, that clean-up would run after Qt has reported the thread ended,
// where the process's own exit may already be freeing the library's locks under it.
void freeThreadCryptoState() { OPENSSL_thread_stop(); }

// Qt's thread priorities mean nothing under Linux's default policy (its range there is the one
// value 0), so the pool's threads take a niceness of their own; once per thread, as a thread
// may lower its priority but not raise it back.
thread_local bool t_isPriorityLowered = false;

int niceness()
{
    errno = 0;
    const int value = getpriority(PRIO_PROCESS, id_t(gettid()));
    return errno == 0 ? value : 0;
}

void lowerThisThreadsPriority(int processNiceness)
{
    if (t_isPriorityLowered)
        return;
    t_isPriorityLowered = true;
    const int wanted = std::min(processNiceness + PasswordWorkPool::kThreadNiceness, 19);
    if (setpriority(PRIO_PROCESS, id_t(gettid()), wanted) != 0)
        qWarning() << "Cannot lower the priority of a password thread";
}

} // namespace

PasswordWorkPool::PasswordWorkPool(QObject* parent, int threadCount)
    : QObject(parent)
{
    m_threads.setMaxThreadCount(threadCount > 0 ? threadCount : defaultThreadCount());
    m_threads.setObjectName(QStringLiteral("PasswordWorkPool"));
    m_baseNiceness = niceness();
}

PasswordWorkPool::~PasswordWorkPool()
{
    m_lanes.clear();
    m_laneTurns.clear();
    m_waitingJobCount = 0;
    // A running job reports back to this object: it must be done before the object goes.
    m_threads.waitForDone();
}

int PasswordWorkPool::defaultThreadCount() { return std::max(1, QThread::idealThreadCount()); }

int PasswordWorkPool::nicenessOfThisThread() { return niceness(); }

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
        std::function<void()> task = [&sha1Hexes, &finished, out, i, base = m_baseNiceness] {
            ThreadSanitizer::acquire(&kJobHandOff);
            lowerThisThreadsPriority(base);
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
    QObject* context, const Lane& lane, Work work, std::function<void()> failed)
{
    QQueue<WaitingJob>& jobs = m_lanes[lane.key];
    if (jobs.isEmpty()) {
        m_laneTurns.enqueue(lane.key);
    }
    jobs.enqueue(WaitingJob { context, lane.width, std::move(work), std::move(failed) });
    ++m_waitingJobCount;
    feed();
}

bool PasswordWorkPool::takeNext(WaitingJob* job, QByteArray* laneKey)
{
    // A lane at its width keeps its turn for later. Such lanes have a job on the threads each,
    // so one pass looks at no more than the jobs on the threads besides the one it takes.
    for (qsizetype looked = m_laneTurns.size(); looked > 0; --looked) {
        const QByteArray lane = m_laneTurns.dequeue();
        const auto found = m_lanes.find(lane);
        const int width = found->head().laneWidth;
        if (width > 0 && m_onThreadsByLane.value(lane) >= width) {
            m_laneTurns.enqueue(lane);
            continue;
        }
        *job = found->dequeue();
        *laneKey = lane;
        --m_waitingJobCount;
        if (found->isEmpty()) {
            m_lanes.erase(found);
        } else {
            m_laneTurns.enqueue(lane);
        }
        return true;
    }
    return false;
}

void PasswordWorkPool::feed()
{
    WaitingJob job;
    QByteArray laneKey;
    while (m_queuedJobCount < kMaxQueuedJobs && takeNext(&job, &laneKey)) {
        if (!job.context) {
            continue;
        }
        ++m_queuedJobCount;
        ++m_onThreadsByLane[laneKey];
        std::function<void()> task
            = [this, job = std::move(job), laneKey, base = m_baseNiceness]() mutable {
                  ThreadSanitizer::acquire(&kJobHandOff);
                  lowerThisThreadsPriority(base);
                  std::function<void()> deliver;
                  // Like every other thread's work: an exception is logged and this thread goes
                  // on, and the job's place on the threads is given back all the same.
                  if (ExecutionMonitor::execute([&] { deliver = job.work(); }) != 0) {
                      deliver = std::move(job.failed);
                  }
                  freeThreadCryptoState();
                  Finished finished { job.context, laneKey, std::move(deliver) };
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
    while (!finished.empty()) {
        Finished job = std::move(finished.front());
        finished.pop_front();
        --m_queuedJobCount;
        if (const auto lane = m_onThreadsByLane.find(job.laneKey); --*lane == 0) {
            m_onThreadsByLane.erase(lane);
        }
        if (!job.context || !job.deliver) {
            continue;
        }
        try {
            job.deliver();
        } catch (...) {
            // The caller's failure is its own and goes on to the event loop's net; the results
            // behind it are still handed over, on a later turn, and the threads are fed.
            {
                const ThreadSanitizer::LockGuard lock(m_finishedMutex);
                m_finished.insert(m_finished.begin(), std::make_move_iterator(finished.begin()),
                    std::make_move_iterator(finished.end()));
            }
            QMetaObject::invokeMethod(this, "takeFinished", Qt::QueuedConnection);
            feed();
            throw;
        }
    }
    feed();
}
