/*
 * Tests the id registry alone, then the life of pool tasks built on it: ids, cancelling, running
 * and failing. Bodies capture local variables by reference, so a test waits for the pool before
 * those variables are read or go out of scope.
 */
#include "foundation/file_hash_calculator/src/SmartRunnable.h"
#include "foundation/file_hash_calculator/src/SmartRunnableIdSet.h"

#include "test_support/src/LogCapture.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace {

// Lets each test supply the task's body as a function, which runs only if the task gets past the
// interruption check.
class LambdaRunnable : public SmartRunnable
{
public:
    explicit LambdaRunnable(std::function<void()> body)
        : m_body(std::move(body))
    { }

protected:
    void runMonitored() override { m_body(); }

private:
    std::function<void()> m_body;
};

} // namespace

TEST(SmartRunnableIdSet, HandsOutIdsFromZeroAndNeverReusesThem)
{
    // A registry of its own starts at 0 here; the global one may already have handed out ids to
    // other tests.
    SmartRunnableIdSet set;
    EXPECT_EQ(set.insertNextSmartRunnableId(), 0);
    EXPECT_EQ(set.insertNextSmartRunnableId(), 1);
    EXPECT_TRUE(set.contains(0));
    set.remove(0);
    // Removing an id twice, or one never issued, must leave the others alone. The next id is then
    // 2, not the freed 0.
    set.remove(0);
    set.remove(99);
    EXPECT_FALSE(set.contains(0));
    EXPECT_TRUE(set.contains(1));
    EXPECT_EQ(set.insertNextSmartRunnableId(), 2);
}

TEST(SmartRunnable, IdsAreConsecutiveAndLiveUntilInterruptedOrDestroyed)
{
    auto* first = new LambdaRunnable([] {});
    auto* second = new LambdaRunnable([] {});
    // This holds because nothing else creates a task between the two constructions.
    EXPECT_EQ(second->smartRunnableId(), first->smartRunnableId() + 1);
    EXPECT_FALSE(first->isInterruptionRequested());
    SmartRunnable::requestInterruption(first->smartRunnableId());
    EXPECT_TRUE(first->isInterruptionRequested());
    EXPECT_FALSE(second->isInterruptionRequested());
    const qint64 secondId = second->smartRunnableId();
    // Neither task was started, so the pool does not own them and the test must delete both.
    delete second;
    EXPECT_FALSE(SmartRunnableIdSet::global()->contains(secondId));
    delete first;
}

TEST(SmartRunnable, AWithdrawnTaskNeverEntersItsBody)
{
    std::atomic<int> entered { 0 };
    auto* task = new LambdaRunnable([&] { ++entered; });
    // Cancelling before the start makes the outcome certain, with no race against a pool thread.
    SmartRunnable::requestInterruption(task->smartRunnableId());
    SmartRunnable::start(task);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(entered.load(), 0);

    // The finished task's id stays withdrawn and cannot touch a later task.
    auto* later = new LambdaRunnable([&] { ++entered; });
    // The later task has a fresh id, so the counter reaches 1 from this body alone.
    SmartRunnable::start(later);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(entered.load(), 1);
}

TEST(SmartRunnable, AnEscapingExceptionIsLoggedAndThePoolGoesOn)
{
    test_support::LogCapture capture;
    auto* task = new LambdaRunnable([] { throw std::runtime_error("boom"); });
    const qint64 id = task->smartRunnableId();
    SmartRunnable::start(task);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(capture.texts(QtCriticalMsg), QStringList { "std::exception:  boom" });
    // No one cancelled this task, so only its destructor can have removed the id.
    EXPECT_FALSE(SmartRunnableIdSet::global()->contains(id)) << "the task was deleted";

    std::atomic<bool> ran { false };
    // A second task shows that the pool still runs work after the exception.
    SmartRunnable::start(new LambdaRunnable([&] { ran = true; }));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(ran.load());
}
