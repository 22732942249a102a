/*
 * Tests how the manager of a receiving session limits the video layers forwarded to it. Frames go
 * in through makeVideoFrameEvent and confirmations through onVideoFrameConfirmation; the layer
 * count of the resulting event shows what the manager decided. When the list of unconfirmed frames
 * is full, a frame gives a null event and counts as a congestion signal, so a test has to confirm
 * a frame before another one can show the new count. Time moves only when a test advances the
 * clock, which makes limits testable to the millisecond. The sessions come from the server
 * fixture, but no client connects.
 */
#include "server/src/SvcVideoQualityManager.h"

#include "client_server_protocol/src/video/SvcVideoFrameEvent.h"
#include "client_server_protocol/src/video/SvcVideoFrameEventConfirmationCommand.h"
#include "model/media_attachments/src/video_frame/SvcVideoFrame.h"
#include "server/src/UserSession.h"
#include "server/tests/SessionsServerFixture.h"

#include <QList>

namespace sessions_test {
namespace {

using client_server_protocol::SvcVideoFrameEvent;
using client_server_protocol::SvcVideoFrameEventConfirmationCommand;

// Both readings come from m_steady with a fixed distance between them, so one advance moves them
// equally: steady 5,000,000 goes with UTC 1,700,005,000,000.
class ManualClock : public SvcVideoClock
{
public:
    qint64 steadyMillis() const override { return m_steady; }
    qint64 utcMillis() const override { return m_steady + 1700000000000; }
    void advance(qint64 millis) { m_steady += millis; }
    qint64 m_steady = 5000000;
};

// Rita receives the scalable video of Sam and Tom, each from one session, on a clock that the
// test moves.
class SvcVideoQualityManagerTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so it has to be
        // checked here before the server is used.
        if (HasFatalFailure())
            return;
        sam = createSession(addUser(QStringLiteral("sam")));
        tom = createSession(addUser(QStringLiteral("tom")));
        rita = createSession(addUser(QStringLiteral("rita")));
        manager = rita->svcVideoQualityManager();
        ASSERT_NE(manager, nullptr);
        // The manager is given the address of a fixture member, which still exists when TearDown
        // deletes the server.
        manager->setClock(&clock);
        // Three buffers of 100, 200 and 400 bytes, filled with a, b and c, so that each layer can
        // be told apart.
        for (int i = 0; i < 3; ++i)
            layerData.append(QByteArray(100 << i, char('a' + i)));
    }

    // Layers double from 160x90 over 320x180 to 640x360. The count may be 0 to 3, since layerData
    // has three entries; the original size stays 640x360 even when fewer layers are sent.
    SvcVideoFrame frameOf(int layerCount, qint32 sequenceNumber = 7) const
    {
        QList<SvcVideoFrameLayer> layers;
        for (int i = 0; i < layerCount; ++i)
            layers.append(SvcVideoFrameLayer(QSize(160 << i, 90 << i), 100 << i, layerData[i]));
        return SvcVideoFrame(sequenceNumber, true, layers, QSize(640, 360));
    }

    /// The event built for Rita, or the null event when she gets nothing.
    SvcVideoFrameEvent send(UserSession* sender, int layerCount = 3)
    {
        SvcVideoFrameEvent event;
        manager->makeVideoFrameEvent(sender, frameOf(layerCount), &event);
        return event;
    }

    // The time is the client's own reading. It need not agree with the server's clock, and one
    // test below uses a quite different base.
    void confirm(qint64 frameEventId, qint64 clientUtcMillis)
    {
        manager->onVideoFrameConfirmation(
            SvcVideoFrameEventConfirmationCommand(frameEventId, clientUtcMillis));
    }

    /// Fills the unconfirmed list to its limit with frames of the sender.
    QList<qint64> fill(UserSession* sender)
    {
        // The ids are in sending order, so last() is the newest frame. The loop relies on each
        // frame being accepted and adding one entry; on a full list it returns nothing.
        QList<qint64> ids;
        while (manager->unconfirmedFrameEventCount()
            < SvcVideoQualityManager::MaxUnconfirmedFrameEvents)
            ids.append(send(sender).svcVideoFrameEventId());
        return ids;
    }

    ManualClock clock;
    UserSession* sam = nullptr;
    UserSession* tom = nullptr;
    UserSession* rita = nullptr;
    SvcVideoQualityManager* manager = nullptr;
    QList<QByteArray> layerData;
};

TEST_F(SvcVideoQualityManagerTest, FramesAreCutToTheStreamsLayerCount)
{
    const SvcVideoFrameEvent first = send(sam);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.svcVideoFrameEventId(), 1);
    EXPECT_EQ(first.senderUserId(), sam->userId());
    const SvcVideoFrame& forwarded = first.svcVideoFrame();
    EXPECT_EQ(forwarded.sequenceNumber(), 7);
    EXPECT_TRUE(forwarded.isKeyFrame());
    EXPECT_EQ(forwarded.originalSize(), QSize(640, 360));
    ASSERT_EQ(forwarded.layers().size(), 3);
    // Compares the addresses of the buffers, as equal content would not show that the data is
    // shared.
    EXPECT_EQ(forwarded.layers().at(2).data().constData(), layerData[2].constData())
        << "the encoded data is shared, not copied";

    struct Case
    {
        const char* name;
        int layersSent;
        int layersForwarded;
    };
    // The rows build on each other, starting from a count of 3: two layers lower it to 2, three
    // are then cut to 2, none passes as none but lowers it to 1, and three are then cut to 1.
    const Case cases[] = {
        { "fewer layers lower the count", 2, 2 },
        { "the count stays for richer frames", 3, 2 },
        { "no layers count as one", 0, 0 },
        { "one layer from then on", 3, 1 },
    };
    qint64 expectedId = 2;
    for (const Case& c : cases) {
        const SvcVideoFrameEvent event = send(sam, c.layersSent);
        ASSERT_FALSE(event.isNull()) << c.name;
        EXPECT_EQ(event.svcVideoFrameEventId(), expectedId++) << c.name;
        EXPECT_EQ(event.svcVideoFrame().layers().size(), c.layersForwarded) << c.name;
    }
    EXPECT_EQ(send(tom).svcVideoFrame().layers().size(), 3) << "each sender has his own count";

    // A sender not heard from for more than ten seconds starts over.
    clock.advance(10001);
    EXPECT_EQ(send(sam).svcVideoFrame().layers().size(), 3);
}

TEST_F(SvcVideoQualityManagerTest, TooManyUnconfirmedFramesStopTheFlowAndSignalCongestion)
{
    const QList<qint64> ids = fill(sam);
    ASSERT_EQ(ids.size(), 40);
    // Long enough after construction for a decrease to be allowed, and short enough that none of
    // the 40 frames is forgotten.
    clock.advance(3000);
    EXPECT_TRUE(send(tom).isNull()) << "a 41st frame from any sender is not built";

    // Confirmations: an unknown id and a repeated one change nothing.
    confirm(9999, clock.utcMillis());
    EXPECT_EQ(manager->unconfirmedFrameEventCount(), 40);
    // The first call takes the list from 40 to 39 and the repeat leaves it there. With the next id
    // it is 38, which gives exactly two free places for the frames sent below.
    confirm(ids[0], clock.utcMillis());
    confirm(ids[0], clock.utcMillis());
    EXPECT_EQ(manager->unconfirmedFrameEventCount(), 39);
    confirm(ids[1], clock.utcMillis());
    EXPECT_EQ(manager->unconfirmedFrameEventCount(), 38);

    // The refused frame was a congestion signal: a layer went from the first stream with the
    // most.
    EXPECT_EQ(send(sam).svcVideoFrame().layers().size(), 2);
    EXPECT_EQ(send(tom).svcVideoFrame().layers().size(), 3);
    // Those two frames brought the list back to 40, so it is full again.
    EXPECT_TRUE(send(sam).isNull());
}

TEST_F(SvcVideoQualityManagerTest, UnconfirmedFramesAreForgottenAfterTenSeconds)
{
    fill(sam);
    // A frame exactly as old as the lifetime still counts. One millisecond later all 40 are
    // dropped, and the frame just sent is the only entry.
    clock.advance(SvcVideoQualityManager::UnconfirmedFrameEventLifetimeMillis);
    EXPECT_TRUE(send(sam).isNull()) << "not yet older than ten seconds";
    clock.advance(1);
    EXPECT_FALSE(send(sam).isNull()) << "a receiver that never confirms is not cut off for good";
    EXPECT_EQ(manager->unconfirmedFrameEventCount(), 1);
}

TEST_F(SvcVideoQualityManagerTest, DecreasesAreSpacedFromTheLastDecrease)
{
    clock.advance(3000);
    qint64 newest = fill(sam).last();
    struct Step
    {
        const char* name;
        qint64 advance;
        int expectedLayers;
    };
    // Each step is one refused frame, a congestion signal; a calm confirmation then makes room
    // for one frame that shows the count.
    const Step steps[] = {
        { "more than 2.5 s after construction", 0, 2 },
        { "one second after the decrease", 1000, 2 },
        { "2,499 ms after the decrease", 1499, 2 },
        { "2,500 ms after the decrease, 1,500 after the last signal", 1, 1 },
        { "nothing left to take at one layer", 5000, 1 },
    };
    // Each round starts with 40 entries, goes to 39 by the confirmation and back to 40 by the
    // probe, so the next round's first frame is refused again. The steps add up to 7,500 ms, too
    // little for the first frames to be forgotten and make room.
    for (const Step& step : steps) {
        clock.advance(step.advance);
        ASSERT_TRUE(send(sam).isNull()) << step.name;
        confirm(newest, clock.utcMillis());
        const SvcVideoFrameEvent probe = send(sam);
        ASSERT_FALSE(probe.isNull()) << step.name;
        EXPECT_EQ(probe.svcVideoFrame().layers().size(), step.expectedLayers) << step.name;
        newest = probe.svcVideoFrameEventId();
    }
}

TEST_F(SvcVideoQualityManagerTest, NoIncreaseWithinTwentySecondsOfCongestion)
{
    clock.advance(3000);
    qint64 newest = fill(sam).last();
    ASSERT_TRUE(send(sam).isNull()) << "the congestion signal, which also takes a layer";
    struct Step
    {
        qint64 advance;
        int expectedLayers;
    };
    // Calm confirmations every few seconds, each followed by a frame that keeps the stream in
    // use and shows its count.
    const Step steps[] = { { 5000, 2 }, { 5000, 2 }, { 5000, 2 }, { 4999, 2 }, { 1, 3 } };
    qint64 sinceCongestion = 0;
    for (const Step& step : steps) {
        clock.advance(step.advance);
        sinceCongestion += step.advance;
        confirm(newest, clock.utcMillis());
        const SvcVideoFrameEvent probe = send(sam);
        ASSERT_FALSE(probe.isNull()) << sinceCongestion;
        EXPECT_EQ(probe.svcVideoFrame().layers().size(), step.expectedLayers)
            << sinceCongestion << " ms after the congestion signal";
        newest = probe.svcVideoFrameEventId();
    }
}

TEST_F(SvcVideoQualityManagerTest, CongestionOnOneStreamTakesALayerFromTheRichest)
{
    // Moves past the time after construction in which no layer is taken.
    clock.advance(3000);
    ASSERT_EQ(send(sam).svcVideoFrame().layers().size(), 3);
    ASSERT_EQ(send(tom, 2).svcVideoFrame().layers().size(), 2);
    // Tom's frames reach Rita 50 ms apart though sent 40 ms apart: an average of 0.25 once the
    // window holds 32 confirmations.
    const qint64 clientBase = 123456;
    // Each frame is confirmed at once, so the list never fills and the signal can come only from
    // the growing delay. From the first to the last frame 31 * 40 = 1,240 ms pass at the server
    // and 31 * 50 = 1,550 ms at the client, and 310 / 1,240 is 0.25.
    for (int i = 0; i < 32; ++i) {
        clock.advance(40);
        const SvcVideoFrameEvent event = send(tom, 2);
        ASSERT_FALSE(event.isNull());
        confirm(event.svcVideoFrameEventId(), clientBase + 50 * i);
    }
    EXPECT_EQ(send(sam).svcVideoFrame().layers().size(), 2) << "Sam had the most layers";
    // Tom's count is 2 because he sent two layers before; the congestion on his stream took
    // nothing from it.
    EXPECT_EQ(send(tom).svcVideoFrame().layers().size(), 2);
}

} // namespace
} // namespace sessions_test
