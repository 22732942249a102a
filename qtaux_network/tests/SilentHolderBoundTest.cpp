#include "qtaux_network/src/SilentHolderBound.h"

#include "test_support/src/TestNames.h"

#include <QHostAddress>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SilentHolderBoundTest, CountsPeersByIpV4AddressAndIpV6Slash64)
{
    const auto network = [](const char* address) {
        return SilentHolderBound::networkOf(QHostAddress(QString::fromLatin1(address)));
    };
    EXPECT_EQ(network("192.0.2.7"), network("::ffff:192.0.2.7"));
    EXPECT_NE(network("192.0.2.7"), network("192.0.2.8"));
    EXPECT_EQ(network("2001:db8:1:2:aaaa::1"), network("2001:db8:1:2:bbbb:cccc:dddd:eeee"));
    EXPECT_NE(network("2001:db8:1:2::1"), network("2001:db8:1:3::1"));
}

enum class Op { Admit, Touch, Release, Await, Answer };

// One step of a scenario at a time of the bound's clock. A holder is named by its network's
// letter and a number ("a1"). For an admission, `outcome` is "" (admitted, nobody closed), "-"
// (refused) or the name of the holder closed to make room.
struct Step
{
    qint64 at;
    Op op;
    const char* holder;
    const char* outcome = "";
};

struct BoundCase
{
    const char* name;
    int maxTotal;
    int maxPerAddress;
    std::vector<Step> steps;
    // The holders of each network at the end.
    QMap<char, int> counts;
};

class SilentHolderBoundCaseTest : public testing::TestWithParam<BoundCase>
{
};

TEST_P(SilentHolderBoundCaseTest, ClosesTheLongestSilentOfTheLargestNetworkOrRefuses)
{
    const BoundCase& row = GetParam();
    qint64 clock = 0;
    SilentHolderBound bound({ row.maxTotal, row.maxPerAddress, 1000 }, [&] { return clock; });
    QMap<QString, quint64> ids;
    QString closed;
    for (const Step& step : row.steps) {
        clock = step.at;
        const QString name = QString::fromLatin1(step.holder);
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(name).arg(step.at).toStdString());
        switch (step.op) {
        case Op::Admit: {
            closed.clear();
            const auto admission
                = bound.admit(name.left(1).toLatin1(), [&closed, name] { closed += name; });
            const QString outcome = QString::fromLatin1(step.outcome);
            EXPECT_EQ(admission.id == 0, outcome == QStringLiteral("-"));
            EXPECT_EQ(closed, outcome == QStringLiteral("-") ? QString() : outcome);
            EXPECT_EQ(admission.closedSilentHolder, !closed.isEmpty());
            if (admission.id != 0)
                ids.insert(name, admission.id);
            break;
        }
        case Op::Touch:
            bound.touch(ids.value(name));
            break;
        case Op::Release:
            bound.release(ids.value(name));
            break;
        case Op::Await:
            bound.setAwaiting(ids.value(name), true);
            break;
        case Op::Answer:
            bound.setAwaiting(ids.value(name), false);
            break;
        }
    }
    int total = 0;
    for (auto it = row.counts.cbegin(); it != row.counts.cend(); ++it) {
        EXPECT_EQ(bound.count(QByteArray(1, it.key())), it.value()) << it.key();
        total += it.value();
    }
    EXPECT_EQ(bound.count(), total);
}

const BoundCase boundCases[] = {
    { "full_of_active_holders_refuses_until_one_is_silent", 3, 0,
        {
            { 0, Op::Admit, "a1" },
            { 0, Op::Admit, "a2" },
            { 10, Op::Admit, "b1" },
            { 999, Op::Admit, "c1", "-" },
            // a1 and a2 have been silent for a second, b1 not yet: a holds the most.
            { 1000, Op::Admit, "c1", "a1" },
            { 1000, Op::Admit, "c2", "a2" },
            { 1009, Op::Admit, "c3", "-" },
            { 1010, Op::Admit, "c3", "b1" },
        },
        { { 'a', 0 }, { 'b', 0 }, { 'c', 3 } } },
    { "per_address_bound_counts_silent_holders_only", 100, 2,
        {
            // A burst of active ones from one address is served up to the total.
            { 0, Op::Admit, "a1" },
            { 0, Op::Admit, "a2" },
            { 0, Op::Admit, "a3" },
            { 0, Op::Admit, "a4" },
            { 2000, Op::Touch, "a1" },
            { 2000, Op::Touch, "a2" },
            // Two silent: the address is at its bound and closes its own oldest silent one.
            { 2500, Op::Admit, "a5", "a3" },
            // One silent left, below the bound.
            { 2500, Op::Admit, "a6" },
            { 2500, Op::Admit, "b1" },
        },
        { { 'a', 5 }, { 'b', 1 } } },
    { "activity_keeps_a_holder_in", 2, 0,
        {
            { 0, Op::Admit, "a1" },
            { 10, Op::Admit, "a2" },
            { 1500, Op::Touch, "a1" },
            // a1 spoke 500 ms ago; a2 has been silent since 10.
            { 2000, Op::Admit, "b1", "a2" },
            { 2400, Op::Admit, "b2", "-" },
            { 2500, Op::Admit, "b2", "a1" },
        },
        { { 'a', 0 }, { 'b', 2 } } },
    { "the_network_with_most_silent_holders_gives_way_first", 5, 0,
        {
            { 0, Op::Admit, "b1" },
            { 100, Op::Admit, "a1" },
            { 100, Op::Admit, "a2" },
            { 100, Op::Admit, "a3" },
            { 200, Op::Admit, "c1" },
            { 5000, Op::Admit, "d1", "a1" },
            { 5000, Op::Admit, "d2", "a2" },
            // A holder that goes leaves room for the next without closing anyone.
            { 5000, Op::Release, "a3" },
            { 5000, Op::Admit, "d3" },
        },
        { { 'a', 0 }, { 'b', 1 }, { 'c', 1 }, { 'd', 3 } } },
    { "released_and_closed_holders_leave_room", 2, 1,
        {
            { 0, Op::Admit, "a1" },
            { 0, Op::Admit, "a2" },
            { 0, Op::Release, "a1" },
            { 0, Op::Admit, "b1" },
            { 3000, Op::Admit, "b2", "b1" },
            // Closed ones are gone: releasing them again changes nothing.
            { 3000, Op::Release, "b1" },
            { 3000, Op::Touch, "b1" },
            { 3000, Op::Release, "a2" },
            { 3000, Op::Admit, "c1" },
        },
        { { 'a', 0 }, { 'b', 1 }, { 'c', 1 } } },
    { "a_holder_that_waits_for_its_answer_is_not_silent", 3, 2,
        {
            // Logins behind a busy password pool: a1 and a2 wait from the start, a3 after it
            // fell silent.
            { 0, Op::Admit, "a1" },
            { 0, Op::Admit, "a2" },
            { 0, Op::Admit, "a3" },
            { 0, Op::Await, "a1" },
            { 0, Op::Await, "a2" },
            { 1500, Op::Await, "a3" },
            { 1500, Op::Touch, "a2" },
            { 5000, Op::Admit, "b1", "-" },
            // Answered, a holder is active for a full silence, then silent again.
            { 5000, Op::Answer, "a1" },
            { 5999, Op::Admit, "b1", "-" },
            { 6000, Op::Admit, "b1", "a1" },
            // Waiting twice, or answered twice, changes nothing; a waiting holder can still go.
            { 6000, Op::Await, "a2" },
            { 6000, Op::Answer, "a3" },
            { 6000, Op::Answer, "a3" },
            { 6000, Op::Release, "a2" },
            { 6000, Op::Admit, "b2" },
            // a3 is silent again, but b, with two silent ones, gives way first.
            { 7000, Op::Admit, "b3", "b1" },
        },
        { { 'a', 1 }, { 'b', 2 } } },
    { "no_bounds_admit_everyone", 0, 0,
        {
            { 0, Op::Admit, "a1" },
            { 0, Op::Admit, "a2" },
            { 9000, Op::Admit, "a3" },
        },
        { { 'a', 3 } } },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, SilentHolderBoundCaseTest, testing::ValuesIn(boundCases), test_support::CaseName());

// A holder that spoke is silent again a full silence after it, wherever it stood; and the
// silent count of a network follows both ways.
TEST(SilentHolderBoundTest, SilentCountFollowsActivity)
{
    qint64 clock = 0;
    SilentHolderBound bound({ 0, 0, 1000 }, [&] { return clock; });
    const QByteArray a = QByteArrayLiteral("a");
    std::vector<quint64> ids;
    for (int i = 0; i < 4; ++i) {
        clock = i * 100;
        ids.push_back(bound.admit(a).id);
    }
    clock = 1150;
    EXPECT_EQ(bound.silentCount(a), 2);
    bound.touch(ids.at(0));
    EXPECT_EQ(bound.silentCount(a), 1);
    clock = 2149;
    EXPECT_EQ(bound.silentCount(a), 3);
    clock = 2150;
    EXPECT_EQ(bound.silentCount(a), 4);
    for (const quint64 id : ids)
        bound.release(id);
    EXPECT_EQ(bound.count(), 0);
    EXPECT_EQ(bound.silentCount(a), 0);
}

} // namespace
