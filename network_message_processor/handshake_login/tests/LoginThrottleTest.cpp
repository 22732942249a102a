// The arithmetic of the failed-login throttle: allowances, doubling, cap, window, the two
// tables apart, and the bound of the tables.

#include "network_message_processor/handshake_login/src/impl/login/LoginThrottle.h"

#include <QHostAddress>

#include <gtest/gtest.h>

#include <algorithm>

namespace handshake_login_test {
namespace {

using network_message_processor_impl::LoginThrottle;

// The cases are written relative to these two allowances, so most of them hold if an allowance
// changes. The exception is the test with the spelling variants, which needs exactly as many
// variants as kByName.
constexpr int kByName = LoginThrottle::kFailuresBeforeDelayPerUserName;
constexpr int kByAddress = LoginThrottle::kFailuresBeforeDelayPerAddress;

// One row for delayForFailures. The failures are the total count, not the number past the
// allowance.
struct DelayCase
{
    const char* name;
    int failures;
    int allowance;
    qint64 delayMillis;
};

class LoginThrottleDelayTest : public testing::TestWithParam<DelayCase>
{
};

// The delay is zero below the allowance, 1000 ms on reaching it, and doubles with each further
// failure: four past gives 1000 * 16 = 16000. Five past would give 32000 and is cut to 30000.
TEST_P(LoginThrottleDelayTest, DelayDoublesFromTheAllowanceUpToTheCap)
{
    const DelayCase& c = GetParam();
    EXPECT_EQ(LoginThrottle::delayForFailures(c.failures, c.allowance), c.delayMillis);
}

// The row with 1 << 20 failures checks that a huge count still gives the cap and does not overflow
// through the doubling.
INSTANTIATE_TEST_SUITE_P(Cases, LoginThrottleDelayTest,
    testing::Values(DelayCase { "none", 0, kByName, 0 },
        DelayCase { "below", kByName - 1, kByName, 0 }, DelayCase { "at", kByName, kByName, 1000 },
        DelayCase { "one past", kByName + 1, kByName, 2000 },
        DelayCase { "four past", kByName + 4, kByName, 16000 },
        DelayCase { "first capped", kByName + 5, kByName, 30000 },
        DelayCase { "far past", 1 << 20, kByName, 30000 },
        DelayCase { "address below", kByAddress - 1, kByAddress, 0 },
        DelayCase { "address at", kByAddress, kByAddress, 1000 }),
    [](const testing::TestParamInfo<DelayCase>& info) {
        std::string name = info.param.name;
        // GoogleTest does not accept spaces in the names of parameterized tests, so "one past"
        // becomes "one_past".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

const QHostAddress kPeer(QStringLiteral("192.0.2.7"));
const QHostAddress kOtherPeer(QStringLiteral("192.0.2.8"));

// Fills the name table and the address table in turn and checks after each that the other one has
// not moved.
TEST(LoginThrottleTest, NameAndAddressCountApart)
{
    LoginThrottle throttle;
    // The throttle is handed the time with each call, so the tests need no sleeping and can choose
    // their moments exactly.
    qint64 now = 1000;
    // One name from many addresses: the name's count alone.
    for (int i = 0; i < kByName; ++i) {
        const QHostAddress from(QStringLiteral("198.51.100.%1").arg(i + 1));
        EXPECT_EQ(throttle.delayMillis(QStringLiteral("alice"), from, now), 0) << i;
        const auto reached = throttle.recordFailure(QStringLiteral("alice"), from, now);
        // The result flags only the failure that reaches the allowance, the last one of this loop,
        // and not those before it.
        EXPECT_EQ(reached.userName, i == kByName - 1) << i;
        EXPECT_FALSE(reached.address);
    }
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("alice"), kPeer, now), 1000);
    // Case does not make another name.
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("ALICE"), kPeer, now), 1000);
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("bob"), kPeer, now), 0);
    // With a null address the name's count still applies.
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("alice"), QHostAddress(), now), 1000);

    // Many names from one address: the address's count alone.
    for (int i = 0; i < kByAddress; ++i) {
        EXPECT_EQ(throttle.delayMillis(QStringLiteral("n%1").arg(i), kOtherPeer, now), 0) << i;
        const auto reached = throttle.recordFailure(QStringLiteral("n%1").arg(i), kOtherPeer, now);
        EXPECT_EQ(reached.address, i == kByAddress - 1) << i;
        EXPECT_FALSE(reached.userName);
    }
    // "carol" has no failures of her own, so this delay comes from the address alone; the next
    // line shows it vanish with another address.
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("carol"), kOtherPeer, now), 1000);
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("carol"), kPeer, now), 0);
    // The longer of the two holds.
    throttle.recordFailure(QStringLiteral("alice"), kOtherPeer, now);
    // Name and address are now each one past their allowance, which gives 2000 for either. Added
    // together they would give 4000.
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("alice"), kOtherPeer, now), 2000);

    // A success clears the name, not the address.
    throttle.recordSuccess(QStringLiteral("Alice"));
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("alice"), kPeer, now), 0);
    // The name's count is gone by now, so what remains is the delay of the address.
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("alice"), kOtherPeer, now), 2000);
}

TEST(LoginThrottleTest, WindowEndsAfterTheLatestFailure)
{
    LoginThrottle throttle;
    const qint64 window = LoginThrottle::kWindowMillis;
    qint64 now = 5000;
    // The failures are half a window apart and together span more than one window, so the count
    // survives only if the window is measured from the latest failure and not from the first.
    for (int i = 0; i < kByName + 2; ++i) {
        throttle.recordFailure(QStringLiteral("dan"), kPeer, now);
        now += window / 2; // each failure well inside the window of the one before
    }
    // Takes back the last step of the loop, which gives the time of the last recorded failure.
    const qint64 latest = now - window / 2;
    // Two past the allowance gives 1000 * 4 = 4000, still in force one millisecond before the end.
    // At exactly one full window it is over.
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("dan"), kPeer, latest + window - 1), 4000);
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("dan"), kPeer, latest + window), 0);
    // Nothing but delayMillis was called since the last failure, so expired entries do not wait
    // for another failure to disappear from the counts.
    EXPECT_EQ(throttle.userNameEntryCount(), 0);
    EXPECT_EQ(throttle.addressEntryCount(), 0);
    // Counting starts afresh, and a new burst reports again.
    for (int i = 0; i < kByName; ++i) {
        const auto reached = throttle.recordFailure(QStringLiteral("dan"), kPeer, latest + window);
        EXPECT_EQ(reached.userName, i == kByName - 1);
    }
}

// Failures recorded with a final false stand for names without a user. Those names are limited to
// kMaxEntries, and a user's entry is kept on top of that, hence the expected kMaxEntries + 1.
TEST(LoginThrottleTest, InventedNamesForgetEachOtherButNeverAUsersCount)
{
    LoginThrottle throttle;
    qint64 now = 0;
    for (int i = 0; i < kByName; ++i) {
        throttle.recordFailure(QStringLiteral("user"), QHostAddress(), ++now);
    }
    // Brings an invented name up to its allowance, so that the zero delay after the flood proves
    // its entry was dropped.
    for (int i = 0; i < kByName; ++i) {
        throttle.recordFailure(QStringLiteral("first"), QHostAddress(), ++now, false);
    }
    // A flood of invented names: the oldest invented one goes, the user's count stays.
    for (int i = 0; i < LoginThrottle::kMaxEntries; ++i) {
        throttle.recordFailure(
            QStringLiteral("name%1").arg(i), QHostAddress(quint32(0x0a000000 + i)), ++now, false);
    }
    EXPECT_EQ(throttle.userNameEntryCount(), LoginThrottle::kMaxEntries + 1);
    EXPECT_EQ(throttle.addressEntryCount(), LoginThrottle::kMaxEntries);
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("first"), QHostAddress(), now), 0);
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("user"), QHostAddress(), now), 1000);
    // One more name and address with both tables full: neither count may grow, and the user's
    // delay must still stand.
    throttle.recordFailure(
        QStringLiteral("extra"), QHostAddress(quint32(0x0b000000)), ++now, false);
    EXPECT_EQ(throttle.userNameEntryCount(), LoginThrottle::kMaxEntries + 1);
    EXPECT_EQ(throttle.addressEntryCount(), LoginThrottle::kMaxEntries);
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("user"), QHostAddress(), now), 1000);
}

TEST(LoginThrottleTest, NamesCountAsTheDirectoryMatchesThem)
{
    LoginThrottle throttle;
    const QStringList variants = { QStringLiteral("Alice"), QStringLiteral("  alice"),
        QStringLiteral("ALICE "), QStringLiteral("\talIce\n"), QStringLiteral("alice") };
    for (const QString& variant : variants) {
        throttle.recordFailure(variant, QHostAddress(), 1);
    }
    // One failure was recorded per variant, so this makes the total land exactly on the allowance,
    // where the delay is 1000.
    ASSERT_EQ(variants.size(), kByName);
    EXPECT_EQ(throttle.userNameEntryCount(), 1);
    EXPECT_EQ(throttle.delayMillis(QStringLiteral(" aLiCe "), QHostAddress(), 1), 1000);
    // Blanks are ignored only around a name; one inside it makes a different name.
    EXPECT_NE(LoginThrottle::userNameKey(QStringLiteral("alice")),
        LoginThrottle::userNameKey(QStringLiteral("al ice")));
    // A success under any form clears them all.
    throttle.recordSuccess(QStringLiteral("ALICE"));
    EXPECT_EQ(throttle.delayMillis(QStringLiteral("alice"), QHostAddress(), 1), 0);
}

// An IPv4 address counts by itself, also when written in its IPv6-mapped form, while IPv6
// addresses count together when their first 64 bits agree.
TEST(LoginThrottleTest, AddressesCountAsTheirHostsBlock)
{
    struct Case
    {
        const char* name;
        QString first;
        QString second;
        bool isSameKey;
    };
    const QList<Case> cases = {
        { "same IPv4", QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.1"), true },
        { "other IPv4", QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.2"), false },
        { "IPv4 mapped into IPv6", QStringLiteral("192.0.2.1"), QStringLiteral("::ffff:192.0.2.1"),
            true },
        { "same IPv6 /64", QStringLiteral("2001:db8:1:2::1"),
            QStringLiteral("2001:db8:1:2:ffff::9"), true },
        { "other IPv6 /64", QStringLiteral("2001:db8:1:2::1"), QStringLiteral("2001:db8:1:3::1"),
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the equality of the keys with the expected flag, so rows that need different
        // keys are checked as strictly as those that need the same one.
        EXPECT_EQ(LoginThrottle::addressKey(QHostAddress(c.first))
                == LoginThrottle::addressKey(QHostAddress(c.second)),
            c.isSameKey);
    }
}

} // namespace
} // namespace handshake_login_test
