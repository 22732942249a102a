/*
 * Checks the arithmetic of one counter, then how the stats group calls by id, order them and start
 * over. Durations are passed in by hand, so the expected sums are exact.
 */
#include "foundation/diagnostics/src/CallStats.h"
#include "foundation/diagnostics/src/CallCounter.h"

#include <gtest/gtest.h>

TEST(CallCounter, TruncatesSummedTimeTowardZero)
{
    CallCounter counter(5);
    counter.onCallFinished(1000);
    counter.onCallFinished(999);
    EXPECT_EQ(counter.callId(), 5);
    EXPECT_EQ(counter.callCount(), 2);
    EXPECT_EQ(counter.summaryNanosecsElapsed(), 1999);
    // 1999 ns is cut to 1 microsecond, not rounded to 2.
    EXPECT_EQ(counter.summaryMicrosecsElapsed(), 1);
    EXPECT_EQ(counter.summaryMillisecsElapsed(), 0);
}

TEST(CallStats, CountsPerIdSortsByLargestSumAndStartsAgainAfterClear)
{
    CallStats stats;
    EXPECT_TRUE(stats.callCountersSortedBySummaryElapsed().isEmpty());

    stats.onCallFinished(1, 10);
    stats.onCallFinished(2, 500);
    stats.onCallFinished(1, 20);
    stats.onCallFinished(3, 100);
    const QList<CallCounter*> sorted = stats.callCountersSortedBySummaryElapsed();
    ASSERT_EQ(sorted.size(), 3);
    EXPECT_EQ(sorted[0]->callId(), 2);
    EXPECT_EQ(sorted[1]->callId(), 3);
    // Id 1 has the most calls but a sum of just 10 + 20 = 30 ns, so it comes last: time decides,
    // not count.
    EXPECT_EQ(sorted[2]->callId(), 1);
    EXPECT_EQ(sorted[2]->callCount(), 2);
    EXPECT_EQ(sorted[2]->summaryNanosecsElapsed(), 30);

    stats.clear();
    EXPECT_TRUE(stats.callCountersSortedBySummaryElapsed().isEmpty());
    // A counter that survived clear() would reach a count of 3 here.
    stats.onCallFinished(1, 7);
    ASSERT_EQ(stats.callCountersSortedBySummaryElapsed().size(), 1);
    EXPECT_EQ(stats.callCountersSortedBySummaryElapsed().first()->callCount(), 1);
}
