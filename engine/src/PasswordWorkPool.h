#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>

/// Runs password stretches and checks, tens of milliseconds of CPU each, on threads of its own:
/// apart from the global pool that page lists, charts and file checksums share, so that a flood
/// of logins neither starves those nor is starved by them. One per engine (`Engine`).
///
/// The threads are as many as the processor's and run below the priority of every other thread
/// of the process: a stretch takes what the event loop and the connections leave idle, so that
/// a storm of logins uses the whole machine without slowing anyone else's answers.
///
/// At most `kMaxQueuedJobs` jobs are handed to the threads at a time; later ones wait on the
/// pool's thread and move on as earlier ones finish. They wait in lanes (a login's lane is its
/// peer's address): each lane is first in, first out, and the lanes take turns, one job each,
/// so that one address's pile of work delays another's job by at most one job per lane that
/// waits. A lane may be narrowed to a number of jobs on the threads at once (a login narrows
/// the lane of an address that keeps failing), so that its pile takes that many threads at
/// most, whatever waits in it. No job is ever dropped: each caller bounds what it submits (the
/// login submits one job per connection).
///
/// Call it on the thread it lives in (the main thread). A job runs on one of the pool's threads
/// and must touch nothing but its own copies; its result is handed to `done` on the pool's own
/// thread, through the event loop, and only while `context` exists. A job whose context has gone
/// before its turn is not run at all. A job that throws is caught on its thread by the
/// execution monitor (a critical log line; the thread goes on): `failed`, when given, is called
/// in place of `done`, and otherwise the caller hears nothing of it. A `done` that throws passes
/// its exception on to the event loop, after the other results and the threads are seen to.
class PasswordWorkPool : public QObject
{
    Q_OBJECT

public:
    // Running or queued on the threads at once: enough to keep every thread busy from one turn
    // of the event loop to the next, few enough that a job whose caller left is still skipped.
    static constexpr int kMaxQueuedJobs = 16;

    // How much nicer than the process the threads run (Linux counts niceness per thread): a
    // thread at 10 gets about a tenth of a core that a thread at 0 wants, and all of an idle one.
    static constexpr int kThreadNiceness = 10;

    /// Where a job waits its turn. `width`: the most of the lane's jobs on the threads at once,
    /// 0 for no bound; the job at the head of the lane says it.
    struct Lane
    {
        // No member initializers: the pool's own declarations take a default lane before the
        // pool's class is complete, where a compiler may not use them yet.
        Lane()
            : width(0)
        { }
        // Implicit: most callers name a lane by its key alone.
        Lane(const QByteArray& key, int width = 0)
            : key(key)
            , width(width)
        { }
        QByteArray key;
        int width;
    };

    /// `threadCount` 0 takes `defaultThreadCount()`.
    explicit PasswordWorkPool(QObject* parent = nullptr, int threadCount = 0);
    /// Waits for the jobs that are running; the waiting ones and every result are dropped.
    ~PasswordWorkPool() override;

    /// The processor's threads, at least one: the stretches are pure CPU, and their low
    /// priority leaves the event loop, the connections' worker threads and the global pool
    /// what they need however long a flood of logins lasts.
    static int defaultThreadCount();
    /// How much nicer than the process the calling thread runs: for a test to see what took
    /// effect on a pool thread.
    static int nicenessOfThisThread();

    int threadCount() const { return m_threads.maxThreadCount(); }
    /// Jobs handed to the threads and not yet reported back.
    int queuedJobCount() const { return m_queuedJobCount; }
    /// Jobs waiting for a place on the threads.
    int waitingJobCount() const { return m_waitingJobCount; }

    /// Runs `job()` on a pool thread, then `done(result)` as described above; in the lane
    /// `lane` (empty: the lane of every job submitted without one).
    template <typename Job, typename Done>
    void submit(QObject* context, Job job, Done done, const Lane& lane = Lane(),
        std::function<void()> failed = {})
    {
        using Result = std::invoke_result_t<Job&>;
        enqueue(
            context, lane,
            [job = std::move(job), done = std::move(done)]() mutable {
                Result result = job();
                return std::function<void()>(
                    [done = std::move(done), result = std::move(result)] { done(result); });
            },
            std::move(failed));
    }

    /// Whether `sha1Hex` is the password behind `stored` (`PasswordHashing::matches`).
    void verify(QObject* context, const QString& stored, const QString& sha1Hex,
        std::function<void(bool)> done);
    /// The value to store for `sha1Hex` (`PasswordHashing::storedForm`).
    void stretch(QObject* context, const QString& sha1Hex, std::function<void(QString)> done,
        std::function<void()> failed = {});

    /// The values to store for `sha1Hexes`, in their order, stretched side by side on the pool's
    /// threads while the calling thread waits. Only for start-up, before the event loop serves
    /// anyone: it blocks the caller for the whole batch.
    QList<QString> stretchAllAndWait(const QList<QString>& sha1Hexes);

private:
    /// Runs on a pool thread; what it returns runs on the pool's own thread.
    using Work = std::function<std::function<void()>()>;

    struct WaitingJob
    {
        QPointer<QObject> context;
        int laneWidth = 0;
        Work work;
        std::function<void()> failed;
    };

    struct Finished
    {
        QPointer<QObject> context;
        QByteArray laneKey;
        std::function<void()> deliver;
    };

    void enqueue(QObject* context, const Lane& lane, Work work, std::function<void()> failed);
    /// Hands waiting jobs to the threads while there is room, one lane after the other.
    void feed();
    /// The next waiting job in the lanes' turn, of a lane below its width; false when none.
    bool takeNext(WaitingJob* job, QByteArray* laneKey);
    /// On the pool's own thread: reports the finished jobs back, in the order they finished.
    Q_INVOKABLE void takeFinished();

    QThreadPool m_threads;
    // The lanes with waiting jobs, and their turn: the lane at the head gives the next job and
    // goes to the back while it has more.
    QHash<QByteArray, QQueue<WaitingJob>> m_lanes;
    QQueue<QByteArray> m_laneTurns;
    // The jobs on the threads of each lane that has any; at most `kMaxQueuedJobs` entries.
    QHash<QByteArray, int> m_onThreadsByLane;
    // The niceness of the thread that made the pool; its threads run `kThreadNiceness` above.
    int m_baseNiceness = 0;
    int m_waitingJobCount = 0;
    int m_queuedJobCount = 0;
    // Filled by the threads, emptied by takeFinished(); the call that wakes the pool's thread
    // carries nothing, so that all a job hands back crosses under this lock.
    std::mutex m_finishedMutex;
    std::deque<Finished> m_finished;
};
