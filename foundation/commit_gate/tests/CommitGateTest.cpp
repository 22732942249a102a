#include "foundation/commit_gate/src/CommitGate.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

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

namespace {

TEST(CommitGateReleaseTest, FinishesRunOnceAfterEveryActionOfTheReleaseEvenWhenOneRaises)
{
    CommitGate& gate = CommitGate::ofThisThread();
    QStringList log;
    gate.runAtEndOfRelease([&] { log.append(QStringLiteral("at once")); });
    EXPECT_EQ(log, QStringList({ "at once" }));
    log.clear();

    // A finish asked for by the first action runs after the last; one asked for by an action of
    // a transaction that ends inside this release runs with this release's.
    gate.transactionBegun();
    gate.runWhenDurable([&] {
        EXPECT_TRUE(gate.isReleasing());
        log.append(QStringLiteral("a"));
        gate.runAtEndOfRelease([&] { log.append(QStringLiteral("finish a")); });
        gate.transactionBegun();
        gate.runWhenDurable([&] {
            log.append(QStringLiteral("inner"));
            gate.runAtEndOfRelease([&] { log.append(QStringLiteral("finish inner")); });
        });
        gate.transactionCommitted();
    });
    gate.runWhenDurable([&] { log.append(QStringLiteral("b")); });
    gate.transactionCommitted();
    EXPECT_EQ(log, QStringList({ "a", "inner", "b", "finish a", "finish inner" }));
    EXPECT_FALSE(gate.isReleasing());

    log.clear();
    gate.transactionBegun();
    gate.runWhenDurable([&] {
        gate.runAtEndOfRelease([&] { log.append(QStringLiteral("finish")); });
        throw std::runtime_error("raised");
    });
    EXPECT_THROW(gate.transactionCommitted(), std::runtime_error);
    EXPECT_EQ(log, QStringList({ "finish" }));
    EXPECT_FALSE(gate.isReleasing());
    EXPECT_FALSE(gate.isHolding());
}

} // namespace
