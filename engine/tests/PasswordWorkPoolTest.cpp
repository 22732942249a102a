#include "engine/src/PasswordWorkPool.h"

#include "engine/src/PasswordHashing.h"
#include "model/users_rooms/src/User.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

TEST(PasswordWorkPoolTest, ResultsArriveOnTheCallersThreadFromThreadsOfItsOwn)
{
    PasswordWorkPool pool;
    QObject context;
    const QString sha1 = User::passwordHash(QStringLiteral("pw"));
    QString stored;
    bool isMatch = false;
    bool isOtherMatch = true;
    QThread* stretchThread = nullptr;
    QThread* doneThread = nullptr;
    pool.stretch(&context, sha1, [&](const QString& value) {
        stored = value;
        doneThread = QThread::currentThread();
    });
    ASSERT_TRUE(test_support::waitUntil([&] { return !stored.isEmpty(); }));
    EXPECT_TRUE(PasswordHashing::isStretchedHash(stored));
    EXPECT_EQ(doneThread, QThread::currentThread());

    int answers = 0;
    pool.verify(&context, stored, sha1, [&](bool value) {
        isMatch = value;
        ++answers;
    });
    pool.verify(&context, stored, User::passwordHash(QStringLiteral("other")), [&](bool value) {
        isOtherMatch = value;
        ++answers;
    });
    pool.submit(
        &context, [] { return QThread::currentThread(); },
        [&](QThread* thread) {
            stretchThread = thread;
            ++answers;
        });
    ASSERT_TRUE(test_support::waitUntil([&] { return answers == 3; }));
    EXPECT_TRUE(isMatch);
    EXPECT_FALSE(isOtherMatch);
    EXPECT_NE(stretchThread, QThread::currentThread());
    // Not a thread of the global pool: a busy global pool must not hold a login up.
    QSemaphore globalBlocked;
    QSemaphore release;
    const int globalThreads = QThreadPool::globalInstance()->maxThreadCount();
    for (int i = 0; i < globalThreads; ++i) {
        QThreadPool::globalInstance()->start([&] {
            globalBlocked.release();
            release.acquire();
        });
    }
    globalBlocked.acquire(globalThreads);
    bool isDone = false;
    pool.submit(
        &context, [] { return 1; }, [&](int) { isDone = true; });
    EXPECT_TRUE(test_support::waitUntil([&] { return isDone; }));
    release.release(globalThreads);
    QThreadPool::globalInstance()->waitForDone();
}

// Past the bound of jobs on the threads, jobs wait their turn in order and every one is done.
TEST(PasswordWorkPoolTest, JobsPastTheBoundWaitInOrderAndAllFinish)
{
    PasswordWorkPool pool(nullptr, 1);
    QObject context;
    QSemaphore gate;
    const int count = 3 * PasswordWorkPool::kMaxQueuedJobs;
    QList<int> started;
    QMutex startedLock;
    QList<int> finished;
    for (int i = 0; i < count; ++i) {
        pool.submit(
            &context,
            [&, i] {
                {
                    QMutexLocker locker(&startedLock);
                    started.append(i);
                }
                gate.acquire();
                return i;
            },
            [&](int value) { finished.append(value); });
    }
    EXPECT_EQ(pool.queuedJobCount(), PasswordWorkPool::kMaxQueuedJobs);
    EXPECT_EQ(pool.waitingJobCount(), count - PasswordWorkPool::kMaxQueuedJobs);
    gate.release(count);
    ASSERT_TRUE(test_support::waitUntil([&] { return finished.size() == count; }, 20000));
    EXPECT_EQ(pool.queuedJobCount(), 0);
    EXPECT_EQ(pool.waitingJobCount(), 0);
    // One thread runs them as they were handed over: the waiting list is first in, first out.
    QList<int> expected;
    for (int i = 0; i < count; ++i) {
        expected.append(i);
    }
    EXPECT_EQ(started, expected);
    EXPECT_EQ(finished, expected);
}

// A caller that went is not answered, and its job, still waiting, is never run.
TEST(PasswordWorkPoolTest, JobOfAGoneContextIsSkippedAndNotAnswered)
{
    PasswordWorkPool pool(nullptr, 1);
    QObject keeper;
    auto gone = std::make_unique<QObject>();
    QSemaphore gate;
    QAtomicInt runs = 0;
    int keeperAnswers = 0;
    int goneAnswers = 0;
    for (int i = 0; i < PasswordWorkPool::kMaxQueuedJobs; ++i) {
        pool.submit(
            &keeper,
            [&] {
                gate.acquire();
                return 0;
            },
            [&](int) { ++keeperAnswers; });
    }
    // One of them on the threads (whose answer is dropped), one still waiting (never run).
    pool.submit(
        gone.get(), [&] { return runs.fetchAndAddRelaxed(1); }, [&](int) { ++goneAnswers; });
    ASSERT_EQ(pool.waitingJobCount(), 1);
    gone.reset();
    gate.release(PasswordWorkPool::kMaxQueuedJobs);
    ASSERT_TRUE(
        test_support::waitUntil([&] { return keeperAnswers == PasswordWorkPool::kMaxQueuedJobs; }));
    EXPECT_TRUE(test_support::waitUntil([&] { return pool.waitingJobCount() == 0; }));
    bool isLaterDone = false;
    pool.submit(
        &keeper, [] { return 0; }, [&](int) { isLaterDone = true; });
    ASSERT_TRUE(test_support::waitUntil([&] { return isLaterDone; }));
    EXPECT_EQ(runs.loadRelaxed(), 0);
    EXPECT_EQ(goneAnswers, 0);
}

TEST(PasswordWorkPoolTest, StretchAllAndWaitKeepsTheOrderAndLeavesTheCallerNoStretch)
{
    PasswordWorkPool pool(nullptr, 2);
    QList<QString> sha1Hexes;
    for (int i = 0; i < 5; ++i)
        sha1Hexes.append(User::passwordHash(QStringLiteral("pw %1").arg(i)));
    // A value that is no SHA-1 hex comes back unchanged, in its place.
    sha1Hexes.append(QString());
    const int callerDigests = PasswordHashing::digestCountOnThisThread();
    const QList<QString> stored = pool.stretchAllAndWait(sha1Hexes);
    EXPECT_EQ(PasswordHashing::digestCountOnThisThread(), callerDigests);
    ASSERT_EQ(stored.size(), sha1Hexes.size());
    for (qsizetype i = 0; i + 1 < sha1Hexes.size(); ++i) {
        EXPECT_TRUE(PasswordHashing::isStretchedHash(stored.at(i))) << i;
        EXPECT_TRUE(PasswordHashing::matches(stored.at(i), sha1Hexes.at(i))) << i;
    }
    EXPECT_TRUE(stored.constLast().isEmpty());
    EXPECT_TRUE(pool.stretchAllAndWait({}).isEmpty());
}

// One address's pile of jobs does not hold another's back: past the jobs on the threads, the
// lanes take turns.
TEST(PasswordWorkPoolTest, LanesTakeTurnsPastTheJobsOnTheThreads)
{
    PasswordWorkPool pool(nullptr, 1);
    QObject context;
    QSemaphore gate;
    QList<QString> started;
    QMutex startedLock;
    int finished = 0;
    const auto submit = [&](const QByteArray& lane, int i) {
        pool.submit(
            &context,
            [&, name = QString::fromLatin1(lane) + QString::number(i)] {
                {
                    QMutexLocker locker(&startedLock);
                    started.append(name);
                }
                gate.acquire();
                return 0;
            },
            [&](int) { ++finished; }, lane);
    };
    const int piled = 3 * PasswordWorkPool::kMaxQueuedJobs;
    for (int i = 0; i < piled; ++i) {
        submit("a", i);
    }
    submit("b", 0);
    submit("b", 1);
    gate.release(piled + 2);
    ASSERT_TRUE(test_support::waitUntil([&] { return finished == piled + 2; }, 20000));
    // The jobs handed over before b came run first; then a and b alternate while b has any.
    QStringList expected;
    for (int i = 0; i <= PasswordWorkPool::kMaxQueuedJobs; ++i) {
        expected.append(QStringLiteral("a%1").arg(i));
    }
    expected << QStringLiteral("b0")
             << QStringLiteral("a%1").arg(PasswordWorkPool::kMaxQueuedJobs + 1)
             << QStringLiteral("b1");
    for (int i = PasswordWorkPool::kMaxQueuedJobs + 2; i < piled; ++i) {
        expected.append(QStringLiteral("a%1").arg(i));
    }
    EXPECT_EQ(QStringList(started), expected);
}

// A job that throws is logged, its caller hears of it through `failed`, and the pool goes on.
TEST(PasswordWorkPoolTest, JobThatThrowsIsLoggedAndReportedAndThePoolGoesOn)
{
    PasswordWorkPool pool(nullptr, 1);
    QObject context;
    test_support::LogCapture log;
    int failures = 0;
    int answers = 0;
    for (int i = 0; i < PasswordWorkPool::kMaxQueuedJobs + 2; ++i) {
        pool.submit(
            &context, []() -> int { throw std::runtime_error("stretch broke"); },
            [&](int) { ++answers; }, QByteArray(), [&] { ++failures; });
    }
    // Without a way to hear of it, the caller only is not answered.
    pool.submit(
        &context, []() -> int { throw 7; }, [&](int) { ++answers; });
    bool isLaterDone = false;
    pool.submit(
        &context, [] { return 1; }, [&](int) { isLaterDone = true; });
    ASSERT_TRUE(test_support::waitUntil([&] { return isLaterDone; }, 20000));
    EXPECT_EQ(failures, PasswordWorkPool::kMaxQueuedJobs + 2);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(
        log.criticalCount(QStringLiteral("stretch broke")), PasswordWorkPool::kMaxQueuedJobs + 2);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected exception")), 1);
    EXPECT_EQ(pool.queuedJobCount(), 0);
}

// Stretches may take every core because they take only what the rest of the process leaves:
// the threads run nicer than the caller, as the kernel sees it (Qt's own priorities do nothing
// under the default policy), and the caller's priority is left as it was.
TEST(PasswordWorkPoolTest, ThreadsAreAsManyAsTheCoresAndNicerThanTheCaller)
{
    PasswordWorkPool pool;
    EXPECT_EQ(pool.threadCount(), std::max(1, QThread::idealThreadCount()));
    QObject context;
    const int callerNiceness = PasswordWorkPool::nicenessOfThisThread();
    int jobNiceness = -100;
    bool isDone = false;
    pool.submit(
        &context, [] { return PasswordWorkPool::nicenessOfThisThread(); },
        [&](int value) {
            jobNiceness = value;
            isDone = true;
        });
    ASSERT_TRUE(test_support::waitUntil([&] { return isDone; }));
    EXPECT_EQ(jobNiceness, std::min(callerNiceness + PasswordWorkPool::kThreadNiceness, 19));
    EXPECT_EQ(PasswordWorkPool::nicenessOfThisThread(), callerNiceness);
}

// A narrowed lane's pile takes no more threads than its width, however much waits in it, and
// the other lanes take the rest; every job still runs.
TEST(PasswordWorkPoolTest, NarrowedLaneTakesNoMoreThreadsThanItsWidth)
{
    PasswordWorkPool pool(nullptr, 4);
    QObject context;
    QSemaphore gate;
    QAtomicInt narrowOnThreads = 0;
    QAtomicInt mostNarrowOnThreads = 0;
    int finished = 0;
    const int narrowJobs = 6;
    const int wideJobs = 3;
    for (int i = 0; i < narrowJobs; ++i) {
        pool.submit(
            &context,
            [&] {
                const int now = narrowOnThreads.fetchAndAddRelaxed(1) + 1;
                int most = mostNarrowOnThreads.loadRelaxed();
                while (now > most && !mostNarrowOnThreads.testAndSetRelaxed(most, now)) {
                    most = mostNarrowOnThreads.loadRelaxed();
                }
                gate.acquire();
                narrowOnThreads.fetchAndAddRelaxed(-1);
                return 0;
            },
            [&](int) { ++finished; }, PasswordWorkPool::Lane("narrow", 1));
    }
    for (int i = 0; i < wideJobs; ++i) {
        pool.submit(
            &context,
            [&] {
                gate.acquire();
                return 0;
            },
            [&](int) { ++finished; }, QByteArray("wide"));
    }
    EXPECT_EQ(pool.queuedJobCount(), 1 + wideJobs);
    EXPECT_EQ(pool.waitingJobCount(), narrowJobs - 1);
    gate.release(narrowJobs + wideJobs);
    ASSERT_TRUE(test_support::waitUntil([&] { return finished == narrowJobs + wideJobs; }, 20000));
    EXPECT_EQ(mostNarrowOnThreads.loadRelaxed(), 1);
    EXPECT_EQ(pool.waitingJobCount(), 0);
}

// A caller whose `done` throws (a storage failure on the main thread) passes its exception on
// to the event loop; the results handed back with it still reach their callers, and the jobs
// that wait still go to the threads.
TEST(PasswordWorkPoolTest, DoneThatThrowsLeavesTheOtherResultsAndThePoolGoing)
{
    constexpr int kJobs = 4;
    PasswordWorkPool pool(nullptr, kJobs);
    QObject context;
    QSemaphore gate;
    QAtomicInt bodiesDone = 0;
    bool hasThrown = false;
    int answers = 0;
    for (int i = 0; i < kJobs; ++i) {
        pool.submit(
            &context,
            [&] {
                gate.acquire();
                bodiesDone.fetchAndAddRelaxed(1);
                return 0;
            },
            [&](int) {
                if (!hasThrown) {
                    hasThrown = true;
                    throw std::runtime_error("caller broke");
                }
                ++answers;
            });
    }
    // Waiting behind them: it goes to the threads only once the others are handed back.
    bool isLaterDone = false;
    for (int i = 0; i < PasswordWorkPool::kMaxQueuedJobs; ++i) {
        pool.submit(
            &context, [] { return 0; }, [&](int) { isLaterDone = true; });
    }
    // All four finish before the event loop runs, so that they are handed back together.
    gate.release(kJobs);
    while (bodiesDone.loadRelaxed() < kJobs) {
        QThread::msleep(1);
    }
    QThread::msleep(20);
    int thrown = 0;
    EXPECT_TRUE(test_support::waitUntilCatching<std::runtime_error>(
        [&] { return answers == kJobs - 1 && isLaterDone; }, &thrown, 20000));
    EXPECT_EQ(thrown, 1);
    EXPECT_TRUE(test_support::waitUntilCatching<std::runtime_error>(
        [&] { return pool.queuedJobCount() == 0; }, &thrown));
    EXPECT_EQ(pool.waitingJobCount(), 0);
}

} // namespace
