// The order and pace in which the attempts at one name are let in, on the throttle's counts,
// with the times given: a name past its allowance is let in one hold apart however many
// callers guess it, a burst never passes the allowance, the user from a clean address goes
// first, other addresses take turns, a caller that left costs no turn, and one address's pile
// of attempts at a name is bounded, so that a user behind it waits a few holds at most.

#include "network_message_processor/handshake_login/src/impl/login/LoginGate.h"
#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"

#include <QHash>
#include <QHostAddress>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

namespace handshake_login_test {
namespace {

using network_message_processor_impl::LoginGate;
using network_message_processor_impl::LoginThrottle;
using Ticket = LoginGate::Ticket;

constexpr int kAllowance = LoginThrottle::kFailuresBeforeDelayPerUserName;
const QString kName = QStringLiteral("vic");

/// Runs the gate of one name on a clock of its own: every attempt let in fails (or succeeds,
/// for the tickets named so) `checkMillis` later, as a check on the password pool would.
class GateRun
{
public:
    explicit GateRun(qint64 checkMillis = 50)
        : m_checkMillis(checkMillis)
    { }

    /// False when the gate refused the attempt (it is then answered at once, unchecked).
    bool arrive(Ticket ticket, const QHostAddress& address)
    {
        m_addresses.insert(ticket, address);
        if (!m_gate.enqueue(ticket, LoginThrottle::userNameKey(kName),
                LoginThrottle::addressKey(address), m_now)) {
            return false;
        }
        pump();
        return true;
    }
    void leave(Ticket ticket) { m_gone.insert(ticket); }
    void succeeds(Ticket ticket) { m_succeeding.insert(ticket); }

    /// Advances the clock to `untilMillis`, answering and letting in as it goes.
    void runUntil(qint64 untilMillis)
    {
        for (;;) {
            qint64 next = std::numeric_limits<qint64>::max();
            if (!m_finishes.empty())
                next = m_finishes.begin()->first;
            if (m_wakeMillis >= 0)
                next = std::min(next, m_wakeMillis);
            if (next > untilMillis) {
                m_now = untilMillis;
                return;
            }
            m_now = std::max(m_now, next);
            while (!m_finishes.empty() && m_finishes.begin()->first <= m_now) {
                const Ticket ticket = m_finishes.begin()->second;
                m_finishes.erase(m_finishes.begin());
                const QHostAddress address = m_addresses.value(ticket);
                if (m_succeeding.contains(ticket)) {
                    m_throttle.recordSuccess(kName);
                } else {
                    m_throttle.recordFailure(
                        kName, address, m_now, true, m_admittedAt.value(ticket));
                }
                m_gate.finish(
                    LoginThrottle::userNameKey(kName), LoginThrottle::addressKey(address));
            }
            pump();
        }
    }

    qint64 now() const { return m_now; }
    /// The tickets let in, in order, with their times.
    const QList<Ticket>& order() const { return m_order; }
    qint64 admittedAt(Ticket ticket) const { return m_admittedAt.value(ticket, -1); }
    LoginThrottle& throttle() { return m_throttle; }
    const LoginGate& gate() const { return m_gate; }

private:
    void pump()
    {
        QList<Ticket> admitted;
        m_wakeMillis = m_gate.admit(
            LoginThrottle::userNameKey(kName), m_now,
            [this](Ticket ticket) { return !m_gone.contains(ticket); }, &admitted);
        for (const Ticket ticket : std::as_const(admitted)) {
            m_order.append(ticket);
            m_admittedAt.insert(ticket, m_now);
            m_finishes.emplace(m_now + m_checkMillis, ticket);
        }
    }

    const qint64 m_checkMillis;
    LoginThrottle m_throttle;
    LoginGate m_gate { &m_throttle };
    qint64 m_now = 1000;
    qint64 m_wakeMillis = -1;
    QHash<Ticket, QHostAddress> m_addresses;
    QSet<Ticket> m_gone;
    QSet<Ticket> m_succeeding;
    QList<Ticket> m_order;
    QHash<Ticket, qint64> m_admittedAt;
    std::multimap<qint64, Ticket> m_finishes;
};

QHostAddress guesser(int i)
{
    return QHostAddress(QStringLiteral("198.51.100.%1").arg(1 + i % 200));
}
const QHostAddress kUserAddress(QStringLiteral("192.0.2.10"));

TEST(LoginGateTest, ManyCallersOfOneNameAreLetInOneHoldApartAndABurstNeverPassesTheAllowance)
{
    for (const qint64 checkMillis : { qint64(50), qint64(5000) }) {
        SCOPED_TRACE(checkMillis);
        GateRun run(checkMillis);
        // 100 connections from 100 addresses, all at once, each guessing again when answered.
        constexpr int kCallers = 100;
        for (int i = 0; i < kCallers; ++i) {
            run.arrive(Ticket(i + 1), guesser(i));
        }
        EXPECT_EQ(run.order().size(), kAllowance) << "the burst passed the allowance";
        run.runUntil(run.now() + 10 * 60 * 1000);
        const QList<Ticket> order = run.order();
        ASSERT_GT(order.size(), kAllowance + 5);
        int failures = 0;
        for (qsizetype i = kAllowance; i < order.size(); ++i) {
            // By the time the next one goes, the ones before it have failed (the check is
            // shorter than the first hold) or are counted as under way.
            failures = int(i);
            const qint64 gap = run.admittedAt(order[i]) - run.admittedAt(order[i - 1]);
            EXPECT_GE(gap, LoginThrottle::kFirstDelayMillis) << i;
            if (checkMillis < LoginThrottle::kFirstDelayMillis) {
                EXPECT_EQ(gap, LoginThrottle::delayForFailures(failures, kAllowance)) << i;
            }
        }
        // Ten minutes of a steady flood: about 600 / 30 guesses past the ramp.
        EXPECT_LE(order.size(), kAllowance + 5 + 10 * 60 * 1000 / LoginThrottle::kMaxDelayMillis);
    }
}

TEST(LoginGateTest, UserFromACleanAddressGoesNextWhileOthersKeepFailingHisName)
{
    GateRun run;
    // One address with 50 connections (of which the bound waits), and 30 other addresses, keep
    // the name past its cap; all of them have failed before (an address that never failed goes
    // first once, as he does).
    for (int i = 0; i <= 30; ++i) {
        run.throttle().recordFailure(QStringLiteral("earlier"), guesser(i), run.now());
    }
    Ticket ticket = 0;
    for (int i = 0; i < 50; ++i) {
        run.arrive(++ticket, guesser(0));
    }
    for (int i = 0; i < 30; ++i) {
        run.arrive(++ticket, guesser(i + 1));
    }
    run.runUntil(run.now() + 5 * 60 * 1000);
    ASSERT_EQ(LoginThrottle::delayForFailures(
                  run.throttle().userNameFailures(LoginThrottle::userNameKey(kName), run.now()),
                  kAllowance),
        LoginThrottle::kMaxDelayMillis);
    // The user arrives right after a guess went in: the longest he can wait.
    const qsizetype admittedBefore = run.order().size();
    while (run.order().size() == admittedBefore) {
        run.runUntil(run.now() + 1);
    }
    const Ticket user = 10000;
    const qint64 arrival = run.now();
    run.succeeds(user);
    run.arrive(user, kUserAddress);
    run.runUntil(arrival + LoginThrottle::kMaxDelayMillis);
    ASSERT_GE(run.admittedAt(user), 0);
    EXPECT_LE(run.admittedAt(user) - arrival, LoginThrottle::kMaxDelayMillis);
    // His success clears the name: the guessers start over with the allowance, no more.
    run.runUntil(run.admittedAt(user) + 500);
    EXPECT_EQ(run.order().size() - run.order().indexOf(user) - 1, kAllowance);
}

TEST(LoginGateTest, OtherAddressesTakeTurnsAndALeftCallerCostsNoTurn)
{
    GateRun run;
    // Past the allowance from elsewhere first.
    Ticket ticket = 0;
    for (int i = 0; i < kAllowance; ++i) {
        run.arrive(++ticket, guesser(100 + i));
    }
    run.runUntil(run.now() + 100);
    ASSERT_EQ(run.order().size(), kAllowance);
    // Address 1 piles up 10 attempts, then address 2 sends 2; both have failed before, so
    // neither is clean.
    for (const int address : { 1, 2 }) {
        run.throttle().recordFailure(QStringLiteral("other"), guesser(address), run.now());
    }
    QList<Ticket> pile;
    for (int i = 0; i < 10; ++i) {
        pile.append(++ticket);
        // Past the bound of attempts waiting from one address: refused at once.
        EXPECT_EQ(run.arrive(ticket, guesser(1)), i < LoginGate::kMaxWaitingAttemptsPerAddress)
            << i;
    }
    const Ticket second = ++ticket;
    const Ticket third = ++ticket;
    run.arrive(second, guesser(2));
    run.arrive(third, guesser(2));
    // One of the pile leaves while it waits: it is dropped, not let in.
    run.leave(pile[1]);
    run.runUntil(run.now() + 30 * 60 * 1000);
    const QList<Ticket> order = run.order().mid(kAllowance);
    ASSERT_EQ(order.size(), LoginGate::kMaxWaitingAttemptsPerAddress - 1 + 2);
    EXPECT_EQ(order.mid(0, 4), (QList<Ticket> { pile[0], second, pile[2], third }));
    EXPECT_FALSE(order.contains(pile[1]));
    EXPECT_EQ(run.gate().nameCount(), 0) << "nothing kept once nothing waits";
}

// Guessers of his name behind the user's own address: however many of them, no more than the
// bound wait from it, the rest are refused at once (and cost no hold), so that the user, once
// his attempt waits, is let in within that many holds of his address's turns.
TEST(LoginGateTest, UserBehindGuessersOfHisOwnAddressIsLetInWithinAFewHolds)
{
    GateRun run;
    // The name is at its longest hold, and the shared address has failed before.
    for (int i = 0; i < kAllowance + 10; ++i) {
        run.throttle().recordFailure(kName, guesser(i), run.now());
    }
    run.throttle().recordFailure(QStringLiteral("other"), kUserAddress, run.now());
    run.arrive(1, guesser(0));
    Ticket ticket = 1;
    int refused = 0;
    for (int i = 0; i < 100; ++i) {
        refused += run.arrive(++ticket, kUserAddress) ? 0 : 1;
    }
    EXPECT_EQ(refused, 100 - LoginGate::kMaxWaitingAttemptsPerAddress);
    EXPECT_EQ(run.gate().waitingCount(LoginThrottle::userNameKey(kName)),
        LoginGate::kMaxWaitingAttemptsPerAddress);
    // The user tries once a second until his attempt may wait.
    const Ticket user = 10000;
    const qint64 firstTry = run.now();
    run.succeeds(user);
    while (!run.arrive(user, kUserAddress)) {
        run.runUntil(run.now() + 1000);
        ASSERT_LT(run.now() - firstTry, 10 * LoginThrottle::kMaxDelayMillis);
    }
    run.runUntil(run.now() + 10 * LoginThrottle::kMaxDelayMillis);
    ASSERT_GE(run.admittedAt(user), 0);
    // One hold until a place is free, then one per attempt of his address ahead of him.
    EXPECT_LE(run.admittedAt(user) - firstTry,
        (LoginGate::kMaxWaitingAttemptsPerAddress + 1) * LoginThrottle::kMaxDelayMillis);
}

} // namespace
} // namespace handshake_login_test
