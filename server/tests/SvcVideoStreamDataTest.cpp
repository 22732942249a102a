/*
 * Checks the running statistics a video stream keeps about its frames. A window of 32 confirmed
 * frames has to fill before the averages leave zero; later frames are blended in with a weight of
 * 0.05. The events carry fixed send and confirm times, so the expected values can be worked out by
 * hand. Layer clamping, reset and expiry are covered too, the last with a clock the test moves
 * itself.
 */
#include "server/src/SvcVideoStreamData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ManualClock : public SvcVideoClock
{
public:
    qint64 steadyMillis() const override { return m_steady; }
    qint64 utcMillis() const override { return m_steady + 1700000000000; }
    // Tests advance time by adding to this; the UTC reading follows in step because it is derived
    // from the same number.
    qint64 m_steady = 5000000;
};

SvcVideoFrameEventData confirmed(qint64 sent, qint64 confirmedAt, qint32 dataSize)
{
    SvcVideoFrameEventData event;
    event.m_sendingUserSessionId = QByteArray(32, 's');
    event.m_sentUtcMillis = sent;
    event.m_confirmedUtcMillis = confirmedAt;
    event.m_dataSize = dataSize;
    return event;
}

// 32 frames sent 40 ms apart and confirmed 44 ms apart, 1,280 bytes each: the send span is
// 1,240 ms, the confirm span 1,364 ms, so the average is 124 / 1,240 = 0.1 and the rate is
// 40,960 / 128 = 320 kilobits over 1.24 s.
TEST(SvcVideoStreamDataTest, TheWindowFillsThenSlides)
{
    SvcVideoStreamData stream(QByteArray(32, 's'));
    for (int i = 0; i < 31; ++i) {
        stream.updateStatistics(confirmed(1000 + 40 * i, 900000 + 44 * i, 1280));
        ASSERT_EQ(stream.frameIntervalDiffEMA(), 0) << "nothing computed before 32 events";
        ASSERT_EQ(stream.bitrate(), 0);
    }
    EXPECT_FALSE(stream.isStatisticsReady());

    stream.updateStatistics(confirmed(1000 + 40 * 31, 900000 + 44 * 31, 1280));
    EXPECT_TRUE(stream.isStatisticsReady());
    EXPECT_DOUBLE_EQ(stream.frameIntervalDiffEMA(), 124.0 / 1240.0);
    EXPECT_DOUBLE_EQ(stream.bitrate(), 320.0 / 1.24);

    // The 33rd: sent 40 ms after the 32nd, confirmed 60 ms after it, 2,560 bytes.
    stream.updateStatistics(confirmed(1000 + 40 * 32, 900000 + 44 * 31 + 60, 2560));
    // The newest frame has a confirm gap of 60 ms against a send gap of 40 ms, a difference of 20:
    // 0.05 * 0.5 + 0.95 * 0.1 = 0.12.
    EXPECT_DOUBLE_EQ(stream.frameIntervalDiffEMA(), 0.05 * 20.0 / 40.0 + 0.95 * (124.0 / 1240.0));
    // 2,560 bytes are 20 kilobits, sent over 0.04 s, which makes 500; blended in, that is 25 +
    // 245.16, about 270.16.
    EXPECT_DOUBLE_EQ(stream.bitrate(), 0.05 * 20.0 / 0.04 + 0.95 * (320.0 / 1.24));
}

TEST(SvcVideoStreamDataTest, SamplesWithoutASendSpanLeaveTheAveragesFinite)
{
    SvcVideoStreamData stream(QByteArray(32, 's'));
    // All 32 stamped in the same millisecond: no span to compare.
    for (int i = 0; i < 32; ++i)
        stream.updateStatistics(confirmed(1000, 900000 + 10 * i, 500));
    EXPECT_EQ(stream.frameIntervalDiffEMA(), 0);
    EXPECT_EQ(stream.bitrate(), 0);

    struct Case
    {
        const char* name;
        qint64 sentAfterPrevious;
        qint64 confirmedAfterPrevious;
        double expectedEma;
    };
    // The rows build on each other. The second moves the send time back to 960, and the third
    // returns to 1000. Its span of 40 ms exists only if the out-of-order frame became the new
    // baseline although it left the average at 0; the result is 0.05 * 0.25 = 0.0125.
    const Case cases[] = {
        { "same millisecond", 0, 10, 0 },
        { "confirmed out of order", -40, 10, 0 },
        { "a real sample", 40, 50, 0.05 * 10.0 / 40.0 },
    };
    qint64 sent = 1000;
    qint64 confirmedAt = 900000 + 10 * 31;
    for (const Case& c : cases) {
        sent += c.sentAfterPrevious;
        confirmedAt += c.confirmedAfterPrevious;
        stream.updateStatistics(confirmed(sent, confirmedAt, 500));
        EXPECT_TRUE(std::isfinite(stream.frameIntervalDiffEMA())) << c.name;
        EXPECT_TRUE(std::isfinite(stream.bitrate())) << c.name;
        EXPECT_DOUBLE_EQ(stream.frameIntervalDiffEMA(), c.expectedEma) << c.name;
    }
}

TEST(SvcVideoStreamDataTest, LayerCountIsClampedAndResetKeepsOnlyTheBitrate)
{
    SvcVideoStreamData stream(QByteArray(32, 's'));
    EXPECT_EQ(stream.recommendedLayersCount(), 3);
    const int cases[][2] = { { -5, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 3 } };
    for (const auto& c : cases) {
        stream.setRecommendedLayersCount(c[0]);
        EXPECT_EQ(stream.recommendedLayersCount(), c[1]) << c[0];
    }

    for (int i = 0; i < 32; ++i)
        stream.updateStatistics(confirmed(1000 + 40 * i, 900000 + 80 * i, 1280));
    // Moved away from the initial 3, so that the reset has something to restore.
    stream.setRecommendedLayersCount(1);
    const double bitrate = stream.bitrate();
    ASSERT_GT(stream.frameIntervalDiffEMA(), 0);
    stream.reset();
    EXPECT_EQ(stream.recommendedLayersCount(), 3);
    EXPECT_EQ(stream.frameIntervalDiffEMA(), 0);
    EXPECT_FALSE(stream.isStatisticsReady());
    EXPECT_EQ(stream.bitrate(), bitrate);
}

TEST(SvcVideoStreamDataTest, AStreamExpiresAfterTenSecondsUnused)
{
    // Declared before the stream that holds a pointer to it, so it is destroyed after the stream.
    ManualClock clock;
    SvcVideoStreamData stream(QByteArray(32, 's'), &clock);
    // The limit is inclusive: at exactly 10,000 ms the stream is still valid, and one more
    // millisecond expires it.
    clock.m_steady += 10000;
    EXPECT_TRUE(stream.isValid());
    clock.m_steady += 1;
    EXPECT_TRUE(stream.isExpired());
    stream.touch();
    EXPECT_TRUE(stream.isValid());
}

} // namespace
