/*
 * Tests the schedule directly with hand-picked due times, so no clock or event loop is involved.
 * The timers are never started and serve only as distinct addresses.
 */
#include "foundation/green_timer/src/impl/GreenTimerMap.h"

#include "foundation/green_timer/src/GreenTimer.h"

#include <gtest/gtest.h>

using green_timer_impl::GreenTimerMap;

TEST(GreenTimerMap, OrdersByDueTimeWithTheLastInsertedFirstAmongEqualKeys)
{
    GreenTimer a, b, c, d;
    GreenTimerMap map;
    map.reinsert(200, &a);
    map.reinsert(100, &b);
    map.reinsert(100, &c);
    map.reinsert(300, &d);

    // Key 100 comes first with c before b, as c was inserted later, then 200; the entry at exactly
    // 300 stays.
    const QList<const GreenTimer*> taken = map.takeByKeyLessThan(300);
    EXPECT_EQ(taken, (QList<const GreenTimer*> { &c, &b, &a }));
    EXPECT_FALSE(map.contains(&a));
    EXPECT_FALSE(map.contains(&b));
    EXPECT_TRUE(map.contains(&d)) << "the limit is strict";
    EXPECT_EQ(map.size(), 1);
}

TEST(GreenTimerMap, ReinsertKeepsOneEntryAndRemoveTakesOnlyItsTimer)
{
    GreenTimer a, b;
    GreenTimerMap map;
    map.reinsert(100, &a);
    map.reinsert(100, &b);
    // This moves the first timer from 100 to 500 and must leave the other one at 100, so the size
    // stays 2.
    map.reinsert(500, &a);
    qint64 key = -7;
    ASSERT_TRUE(map.findKey(&a, &key));
    EXPECT_EQ(key, 500);
    EXPECT_EQ(map.size(), 2);

    map.remove(&b);
    map.remove(&b);
    EXPECT_FALSE(map.contains(&b));
    // Reset to a value no entry has, to show that the failed lookup writes nothing.
    key = -7;
    EXPECT_FALSE(map.findKey(&b, &key));
    EXPECT_EQ(key, -7) << "a failed lookup leaves the out-parameter untouched";
    EXPECT_EQ(map.takeByKeyLessThan(1000), (QList<const GreenTimer*> { &a }));
    EXPECT_TRUE(map.takeByKeyLessThan(1000).isEmpty());
}
