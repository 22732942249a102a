/*
 * Tests green timers in real time through a running event loop, first singly, then by the thousand
 * and on two threads. Passes come about every 50 ms and due times lie 25 ms early, so the expected
 * values are ranges, not exact times. Handlers change, stop or delete timers while a pass is under
 * way, which is where the order of steps in the service pass matters.
 */
#include "foundation/green_timer/src/GreenTimer.h"
#include "foundation/prime/src/ThreadSanitizer.h"

#include "test_support/src/WaitUntil.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using test_support::waitUntil;

namespace {

// Spins the event loop for about the given time.
void spin(int ms)
{
    // The quit call is tied to the local loop as its receiver, so it cannot outlive it.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(GreenTimer, InactiveTimerReportsMinusOneAndRemainingTimeIncludesTheAdvance)
{
    GreenTimer timer;
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.remainingTime(), -1);

    QElapsedTimer elapsed;
    // The clock starts before the timer, so its reading covers at least the time that passed since
    // the start.
    elapsed.start();
    timer.start(1000);
    const qint64 remaining = timer.remainingTime();
    EXPECT_TRUE(timer.isActive());
    // 1000 minus the 25 ms advance gives 975 at the start. The lower bound subtracts the time
    // elapsed and 1 ms for rounding between the two clocks.
    EXPECT_LE(remaining, 975);
    EXPECT_GE(remaining, 975 - elapsed.elapsed() - 1);

    timer.stop();
    // A second stop finds no entry and must be harmless.
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.remainingTime(), -1);
}

TEST(GreenTimer, RestartReplacesTheEntryAndSetIntervalKeepsTheDueTime)
{
    GreenTimer timer;
    timer.start(10000);
    timer.start(500);
    // The restart puts 500 - 25 = 475 in place of the earlier 9975.
    EXPECT_LE(timer.remainingTime(), 475);

    timer.setInterval(60000);
    EXPECT_LE(timer.remainingTime(), 475) << "setInterval must not move an active timer";

    int fired = 0;
    QObject::connect(&timer, &GreenTimer::timeout, [&] { ++fired; });
    ASSERT_TRUE(waitUntil([&] { return fired == 1; }, 3000));
    // The kick reschedules with the stored 60000, so about 59975 remains; the looser bound allows
    // for a slow return from the wait.
    EXPECT_GT(timer.remainingTime(), 59000) << "the new interval applies from the repetition";
}

TEST(GreenTimer, SingleShotIsInactiveInsideItsHandlerAndRepeatingIsActive)
{
    GreenTimer singleShot;
    singleShot.setSingleShot(true);
    GreenTimer repeating;
    int singleShotFired = 0;
    int repeatingFired = 0;
    // Both flags start at the opposite of the expected value, so a handler that never ran would
    // fail the checks.
    bool singleShotActiveInHandler = true;
    bool repeatingActiveInHandler = false;
    QObject::connect(&singleShot, &GreenTimer::timeout, [&] {
        ++singleShotFired;
        singleShotActiveInHandler = singleShot.isActive();
    });
    QObject::connect(&repeating, &GreenTimer::timeout, [&] {
        ++repeatingFired;
        repeatingActiveInHandler = repeating.isActive();
        // The fourth kick is already scheduled when the handler runs, and stop() has to take it
        // back.
        if (repeatingFired == 3)
            repeating.stop();
    });
    singleShot.start(0);
    repeating.start(0);

    ASSERT_TRUE(waitUntil([&] { return repeatingFired == 3; }, 3000));
    // About four more passes go by, enough for an unwanted extra kick to show up in the counts.
    spin(200);
    EXPECT_EQ(singleShotFired, 1);
    EXPECT_FALSE(singleShotActiveInHandler);
    EXPECT_TRUE(repeatingActiveInHandler);
    EXPECT_EQ(repeatingFired, 3) << "stop() inside the handler ends a repeating timer";
    EXPECT_FALSE(repeating.isActive());
}

TEST(GreenTimer, ZeroIntervalRepeatingTimerFiresOncePerPass)
{
    GreenTimer timer;
    std::vector<qint64> firedAt;
    QObject::connect(&timer, &GreenTimer::timeout,
        [&] { firedAt.push_back(QDateTime::currentMSecsSinceEpoch()); });
    timer.start(0);
    ASSERT_TRUE(waitUntil([&] { return firedAt.size() >= 6; }, 3000));
    timer.stop();
    // Kicks within one pass would lie almost 0 ms apart and those of successive passes about 50,
    // so 20 tells them apart and leaves room for jitter.
    for (size_t i = 1; i < firedAt.size(); ++i)
        EXPECT_GE(firedAt[i] - firedAt[i - 1], 20) << "two kicks in one pass at " << i;
}

TEST(GreenTimer, HandlerDeletingAnotherTimerDueInTheSamePassSkipsIt)
{
    auto first = std::make_unique<GreenTimer>();
    auto second = std::make_unique<GreenTimer>();
    first->setSingleShot(true);
    second->setSingleShot(true);
    int fired = 0;
    // The handlers mirror each other because either may run first: an earlier due time wins, but
    // with equal milliseconds the timer started last stands first.
    QObject::connect(first.get(), &GreenTimer::timeout, [&] {
        ++fired;
        second.reset();
    });
    QObject::connect(second.get(), &GreenTimer::timeout, [&] {
        ++fired;
        first.reset();
    });
    // Both are due before the next pass, so whichever fires first deletes the other.
    first->start(0);
    second->start(0);
    ASSERT_TRUE(waitUntil([&] { return fired > 0; }, 3000));
    // Gives the survivor's pass and two or so more the time to show a second kick.
    spin(150);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(!first || !second);
}

TEST(GreenTimer, FiresWithinTheMasterResolution)
{
    GreenTimer timer;
    timer.setSingleShot(true);
    QElapsedTimer elapsed;
    // Stays -1 until the handler runs, which is what the wait looks for.
    qint64 firedAfter = -1;
    QObject::connect(&timer, &GreenTimer::timeout, [&] { firedAfter = elapsed.elapsed(); });
    elapsed.start();
    timer.start(200);
    ASSERT_TRUE(waitUntil([&] { return firedAfter >= 0; }, 3000));
    // The timer is due after 175 ms, and the extra 1 ms covers rounding. Without load the next
    // pass comes by about 225 ms.
    EXPECT_GE(firedAfter, 200 - 26);
    EXPECT_LE(firedAfter, 200 + 25 + 1000) << "allowing for a loaded machine";
}

namespace {

// Starts many single-shot and periodic timers on the calling thread and counts their kicks.
struct ManyTimers
{
    static constexpr int Count = 2000;
    std::vector<std::unique_ptr<GreenTimer>> timers;
    int singleShotKicks = 0;
    int periodicKicks = 0;

    void start()
    {
        for (int i = 0; i < Count; ++i) {
            auto timer = std::make_unique<GreenTimer>();
            // Even indexes are single-shot, 1000 of them with one kick each. The 1000 odd ones
            // repeat and kick twice, so periodicKicks ends at 2000, which is Count.
            const bool singleShot = i % 2 == 0;
            timer->setSingleShot(singleShot);
            GreenTimer* raw = timer.get();
            QObject::connect(raw, &GreenTimer::timeout, [this, raw, singleShot] {
                if (singleShot) {
                    ++singleShotKicks;
                    return;
                }
                // The second kick was scheduled before this handler ran, so it still comes; it
                // then finds the flag set and schedules no third.
                ++periodicKicks;
                // A periodic timer turns single-shot at its first kick: two kicks in all.
                raw->setSingleShot(true);
            });
            // Intervals cycle through 0, 20, 40, 60 and 80 ms, so the kicks spread over more than
            // one pass, and both kinds get each interval.
            timer->start(i % 5 * 20);
            timers.push_back(std::move(timer));
        }
    }
    // Equality, not a lower bound, makes this false again if a timer fires once too often.
    bool done() const { return singleShotKicks == Count / 2 && periodicKicks == Count; }
};

} // namespace

TEST(GreenTimer, ManyTimersOnOneThreadShareOneMasterTimer)
{
    ManyTimers many;
    many.start();
    ASSERT_TRUE(waitUntil([&] { return many.done(); }, 5000))
        << many.singleShotKicks << " " << many.periodicKicks;
    // Leaves room for a surplus kick, which would break the exact counts.
    spin(150);
    EXPECT_TRUE(many.done()) << "no timer fires after it is done";
    for (const auto& timer : many.timers)
        EXPECT_FALSE(timer->isActive());
}

TEST(GreenTimer, TimersOfTwoThreadsAreServicedOnTheirOwnThreads)
{
    // Its plain fields are written on the worker thread and read by the test only after that
    // thread has ended, so they need no atomics.
    struct Worker
    {
        QThread thread;
        ManyTimers many;
        bool done = false;
        bool allOnOwnThread = true;
    };
    Worker workers[2];
    for (Worker& worker : workers) {
        // QThread::wait() can return on Qt's internal state alone, an ordering that
        // ThreadSanitizer does not see: the thread marks its end for it.
        QObject::connect(
            &worker.thread, &QThread::finished, [&worker] { ThreadSanitizer::release(&worker); });
        // With no receiver object the handler runs directly on the new thread, so the timers
        // created in it enter that thread's schedule.
        QObject::connect(&worker.thread, &QThread::started, [&worker] {
            worker.many.start();
            // Connecting after the start misses no kick, since the thread's event loop is not
            // running yet.
            for (const auto& timer : worker.many.timers) {
                QObject::connect(timer.get(), &GreenTimer::timeout, [&worker] {
                    if (QThread::currentThread() != &worker.thread)
                        worker.allOnOwnThread = false;
                });
            }
            // Polling with a green timer keeps the check on the thread that writes the counters.
            auto* poll = new GreenTimer();
            QObject::connect(poll, &GreenTimer::timeout, [&worker, poll] {
                if (!worker.many.done())
                    return;
                // The timers must be destroyed here, on the thread whose schedule holds them; the
                // test thread would look in its own schedule instead.
                worker.many.timers.clear();
                delete poll;
                worker.done = true;
                worker.thread.quit();
            });
            poll->start(10);
        });
        worker.thread.start();
    }
    // Waiting begins only after both threads have started, so their schedules can run side by
    // side.
    for (Worker& worker : workers) {
        ASSERT_TRUE(worker.thread.wait(10000));
        ThreadSanitizer::acquire(&worker);
        EXPECT_TRUE(worker.done);
        EXPECT_TRUE(worker.allOnOwnThread);
    }
}
