#include "foundation/commit_gate/src/CommitGate.h"

#include "test_support/src/LogCapture.h"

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
    test_support::LogCapture capture;
    gate.transactionBegun();
    gate.runWhenDurable([&] {
        gate.runAtEndOfRelease([&] { log.append(QStringLiteral("finish")); });
        throw std::runtime_error("raised");
    });
    EXPECT_NO_THROW(gate.transactionCommitted());
    EXPECT_EQ(log, QStringList({ "finish" }));
    EXPECT_FALSE(gate.isReleasing());
    EXPECT_FALSE(gate.isHolding());
}

// An action that raises (a storage read of the push, say) must not take the acknowledgements
// and events after it along: each of them tells a client of data that is stored. The one that
// raised is logged and its own fallback closes its connection, so that its client resynchronises.
TEST(CommitGateReleaseTest, AnActionThatRaisesRunsItsFallbackAndEveryOtherActionStillRuns)
{
    struct Case
    {
        const char* name;
        bool isLost;
        QStringList expected;
        int criticals;
    };
    const Case cases[] = {
        { "committed", false,
            { "a", "lost raising", "c", "d", "after inner raising", "e", "end of release" }, 3 },
        // Only fallbacks run for a lost pass; one that raises keeps none of the others back.
        { "lost", true, { "lost a", "lost raising", "lost d" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommitGate& gate = CommitGate::ofThisThread();
        QStringList log;
        const auto note = [&log](const char* text) { return [&log, text] { log.append(text); }; };
        const auto raise
            = [](const char* text) { return [text] { throw std::runtime_error(text); }; };
        test_support::LogCapture capture;
        gate.transactionBegun();
        gate.runWhenDurable(note("a"), note("lost a"));
        gate.runWhenDurable(
            [&] {
                gate.runAtEndOfRelease(note("end of release"));
                throw std::runtime_error("read failed");
            },
            [&] {
                log.append("lost raising");
                if (c.isLost)
                    throw std::runtime_error("close failed");
            });
        gate.runWhenDurable(raise("no fallback"));
        gate.runWhenDurable(note("c"));
        // An action whose own release (of a pass it wrote in) meets an action that raises.
        gate.runWhenDurable(
            [&] {
                log.append("d");
                gate.transactionBegun();
                gate.runWhenDurable(raise("inner"), note("after inner raising"));
                gate.transactionCommitted();
            },
            note("lost d"));
        gate.runWhenDurable(note("e"));
        if (c.isLost) {
            EXPECT_NO_THROW(gate.transactionLost());
        } else {
            EXPECT_NO_THROW(gate.transactionCommitted());
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(capture.criticalCount(QStringLiteral("raised")), c.criticals)
            << capture.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(gate.isReleasing());
        EXPECT_FALSE(gate.isHolding());

        // The next pass is held and released as usual.
        log.clear();
        gate.transactionBegun();
        gate.runWhenDurable(note("next"));
        EXPECT_TRUE(log.isEmpty());
        gate.transactionCommitted();
        EXPECT_EQ(log, QStringList({ "next" }));
    }
}

} // namespace
