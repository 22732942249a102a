#include "foundation/misc/src/CommitGate.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Each test runs on its own gate state: the thread's gate is left with no open transaction by
// every test, which is what the server's storage leaves it with between passes too.
class CommitGateTest : public testing::Test
{
protected:
    CommitGate& gate = CommitGate::ofThisThread();
    QStringList log;

    std::function<void()> note(const QString& text)
    {
        return [this, text] { log.append(text); };
    }
};

TEST_F(CommitGateTest, RunsAtOnceWithoutAnOpenTransaction)
{
    gate.runWhenDurable(note("a"), note("lost a"));
    EXPECT_EQ(log, QStringList({ "a" }));
    // An end without a begin (a failed BEGIN reported twice) must not release anything later.
    gate.transactionCommitted();
    EXPECT_FALSE(gate.isHolding());
}

TEST_F(CommitGateTest, HoldsUntilTheLastOpenTransactionCommittedInOrder)
{
    gate.transactionBegun();
    gate.runWhenDurable(note("a"));
    gate.transactionBegun(); // a second database in the same loop
    gate.runWhenDurable(note("b"));
    gate.transactionCommitted();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(gate.isHolding());
    gate.transactionCommitted();
    EXPECT_EQ(log, QStringList({ "a", "b" }));
    EXPECT_FALSE(gate.isHolding());
}

TEST_F(CommitGateTest, ALostTransactionRunsTheFallbacksOnceAndTheNextPassIsClean)
{
    gate.transactionBegun();
    gate.runWhenDurable(note("a"), note("lost a"));
    gate.runWhenDurable(note("b")); // no fallback: simply dropped
    gate.transactionLost();
    EXPECT_EQ(log, QStringList({ "lost a" }));

    gate.transactionBegun();
    gate.runWhenDurable(note("c"), note("lost c"));
    gate.transactionCommitted();
    EXPECT_EQ(log, QStringList({ "lost a", "c" }));
}

TEST_F(CommitGateTest, AnActionThatWritesAgainWaitsForItsOwnPass)
{
    gate.transactionBegun();
    gate.runWhenDurable([this] {
        log.append("a");
        gate.transactionBegun();
        gate.runWhenDurable(note("from a"));
    });
    gate.runWhenDurable(note("b"));
    gate.transactionCommitted();
    EXPECT_EQ(log, QStringList({ "a", "b" }));
    gate.transactionCommitted();
    EXPECT_EQ(log, QStringList({ "a", "b", "from a" }));
}

} // namespace
