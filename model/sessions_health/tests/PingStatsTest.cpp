/*
 * Checks how raw round trip times become a connection quality score. PingStats keeps a window of
 * times and derives an average latency and a jitter from them; the two make a PingScore, which
 * rates them from 5 down to 1. The expected numbers fix the integer rounding, the band limits and
 * the results for empty input. The last test covers the log text of PingTimes, which can hold
 * several lists of times for one user.
 */
#include "model/sessions_health/src/PingStats.h"
#include "model/sessions_health/src/PingScore.h"
#include "model/sessions_health/src/PingTimes.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

struct ScoreCase
{
    int value;
    int step;
    int score;
};

class PingScoreCalculateTest : public testing::TestWithParam<ScoreCase>
{
};

TEST_P(PingScoreCalculateTest, Bands)
{
    const ScoreCase& c = GetParam();
    EXPECT_EQ(PingScore::calculateScore(c.value, c.step), c.score) << c.value << " step " << c.step;
}

// The score starts at 5 and loses one point for each full step, but never falls below 1: with step
// 100, 99 gives 5, 100 gives 4, 399 gives 2, and both 400 and 100000 give 1. A negative value
// still scores 5. The cases with step 10 show that the bands scale with the step.
INSTANTIATE_TEST_SUITE_P(Bands, PingScoreCalculateTest,
    testing::Values(ScoreCase { 99, 100, 5 }, ScoreCase { 100, 100, 4 }, ScoreCase { 199, 100, 4 },
        ScoreCase { 200, 100, 3 }, ScoreCase { 299, 100, 3 }, ScoreCase { 300, 100, 2 },
        ScoreCase { 399, 100, 2 }, ScoreCase { 400, 100, 1 }, ScoreCase { 499, 100, 1 },
        ScoreCase { 100000, 100, 1 }, ScoreCase { -5, 100, 5 }, ScoreCase { 9, 10, 5 },
        ScoreCase { 10, 10, 4 }, ScoreCase { 39, 10, 2 }, ScoreCase { 40, 10, 1 }),
    [](const testing::TestParamInfo<ScoreCase>& info) {
        // GoogleTest names allow only letters, digits and underscores, so a minus sign is spelled
        // out. Value and step together keep each name unique.
        const int value = info.param.value;
        return (value < 0 ? "minus_" + std::to_string(-value) : std::to_string(value))
            + "_in_steps_of_" + std::to_string(info.param.step);
    });

TEST(PingScoreTest, ConnectionQuality)
{
    EXPECT_EQ(PingScore(150, 5).connectionQualityScore(), 4);
    EXPECT_EQ(PingScore(399, 0).connectionQualityScore(), 3);
    EXPECT_EQ(PingScore(1000, 1000).connectionQualityScore(), 1);
    // Without measurements the score is the best one, 5, so it cannot be told apart from a perfect
    // connection.
    EXPECT_EQ(PingScore().connectionQualityScore(), 5);
}

TEST(PingScoreTest, EqualityAndLogForm)
{
    EXPECT_EQ(PingScore(1, 2), PingScore(1, 2));
    // Each unequal pair differs in one field only, so both fields must take part in the
    // comparison.
    EXPECT_NE(PingScore(1, 2), PingScore(1, 3));
    EXPECT_NE(PingScore(1, 2), PingScore(2, 2));
    EXPECT_EQ(PingScore(), PingScore(0, 0));
    EXPECT_EQ(PingScore(150, 5).toString(),
        QStringLiteral("QString PingScore[m_latencyInMillis=150, m_jitterInMillis=5]"));
}

TEST(PingStatsTest, WorkedExample)
{
    // The latency is 18 / 4 = 4.5, cut to 4. The jitter averages the differences between
    // neighbours, 2, 0 and 4, over three gaps: 6 / 3 = 2.
    const PingStats stats({ 2, 4, 4, 8 });
    EXPECT_EQ(stats.latencyInMillis(), 4);
    EXPECT_EQ(stats.jitterInMillis(), 2);
    EXPECT_EQ(stats.pingScore(), PingScore(4, 2));
    EXPECT_EQ(stats.toString(),
        QStringLiteral("QString PingStats[m_roundTripTimesInMillis={2,4,4,8}, "
                       "jitterInMillis()=2, "
                       "pingScore=QString PingScore[m_latencyInMillis=4, m_jitterInMillis=2]]"));
}

TEST(PingStatsTest, EmptyAndSingleTime)
{
    // No times must not lead to a division by zero, and a single time has no neighbour to differ
    // from, so its jitter is 0.
    const PingStats empty;
    EXPECT_EQ(empty.latencyInMillis(), 0);
    EXPECT_EQ(empty.jitterInMillis(), 0);
    EXPECT_EQ(empty.pingScore(), PingScore());
    EXPECT_EQ(empty.pingScore().connectionQualityScore(), 5);
    EXPECT_EQ(empty.toString(),
        QStringLiteral("QString PingStats[m_roundTripTimesInMillis={}, jitterInMillis()=0, "
                       "pingScore=QString PingScore[m_latencyInMillis=0, m_jitterInMillis=0]]"));

    const PingStats one({ 250 });
    EXPECT_EQ(one.latencyInMillis(), 250);
    EXPECT_EQ(one.jitterInMillis(), 0);
}

TEST(PingStatsTest, JitterUsesAbsoluteDifferencesAndTruncates)
{
    // The signed differences are -6 and 5 and would almost cancel out; taken as absolute values
    // they add up to 11, and 11 / 2 is cut to 5.
    const PingStats stats({ 10, 4, 9 });
    EXPECT_EQ(stats.jitterInMillis(), 5); // (6 + 5) / 2
    EXPECT_EQ(stats.latencyInMillis(), 7); // 23 / 3
    EXPECT_EQ(PingStats({ -3, -4 }).latencyInMillis(), -3); // toward zero, not down
}

TEST(PingStatsTest, LatencySumDoesNotOverflowSixteenBits)
{
    // The sum reaches 64 * 30000 = 1920000, far beyond the 32767 a qint16 can hold, so it has to
    // be built in a wider type.
    PingStats stats;
    for (int i = 0; i < 64; ++i)
        stats.appendRoundTripTimeInMillis(30000);
    EXPECT_EQ(stats.latencyInMillis(), 30000);
}

TEST(PingStatsTest, WindowKeepsTheLast64)
{
    PingStats stats;
    for (int i = 1; i <= 65; ++i)
        stats.appendRoundTripTimeInMillis(static_cast<qint16>(i));
    // The 65th append pushes out the oldest time, 1, so the window runs from 2 to 65.
    const QList<qint16> times = stats.roundTripTimesInMillis();
    ASSERT_EQ(times.size(), 64);
    EXPECT_EQ(times.first(), 2);
    EXPECT_EQ(times.last(), 65);

    // The constructor keeps a longer list; the next append trims it to the window.
    PingStats longer(QList<qint16>(70, 1));
    EXPECT_EQ(longer.roundTripTimesInMillis().size(), 70);
    // Makes 71 times, so seven leave from the front at once and the new one stays last.
    longer.appendRoundTripTimeInMillis(2);
    EXPECT_EQ(longer.roundTripTimesInMillis().size(), 64);
    EXPECT_EQ(longer.roundTripTimesInMillis().last(), 2);

    stats.clear();
    EXPECT_TRUE(stats.roundTripTimesInMillis().isEmpty());
}

TEST(PingStatsTest, Tail)
{
    // The tail keeps the original order. A count above the size gives the whole list; zero or a
    // negative count gives an empty one.
    const PingStats stats({ 1, 2, 3 });
    EXPECT_EQ(stats.tail(10), QList<qint16>({ 1, 2, 3 }));
    EXPECT_EQ(stats.tail(3), QList<qint16>({ 1, 2, 3 }));
    EXPECT_EQ(stats.tail(2), QList<qint16>({ 2, 3 }));
    EXPECT_TRUE(stats.tail(0).isEmpty());
    EXPECT_TRUE(stats.tail(-1).isEmpty());
}

TEST(PingTimesTest, LogFormByUserId)
{
    PingTimes times;
    EXPECT_EQ(times.toString(), QStringLiteral("QString PingTimes[]"));

    // Inserting twice under user 3 keeps both lists, the empty one included, instead of replacing
    // the first.
    times.roundTripTimesByUserId().insert(9, { 5 });
    times.roundTripTimesByUserId().insert(3, { 1, 2 });
    times.roundTripTimesByUserId().insert(3, {});
    const QString text = times.toString();
    // The two lists of user 3 may come in either order; user 3 comes before user 9.
    EXPECT_TRUE(text == QStringLiteral("QString PingTimes[3={1,2}, 3={}, 9={5}]")
        || text == QStringLiteral("QString PingTimes[3={}, 3={1,2}, 9={5}]"))
        << text.toStdString();
}
