/*
 * Checks how audio frames report channels and print themselves, and how a user's intercom summary
 * compares, answers per room and finds changed rooms. The summary holds four sets of room ids, for
 * receiving and streaming audio and camera. The tests put rooms into different sets to show which
 * of them a question looks at.
 */
#include "model/media_attachments/src/OldOrlimoAudioFrame.h"
#include "model/media_attachments/src/OrlimoAudioFrame.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

TEST(OrlimoAudioFrameTest, ChannelCountFromTableOfContentsByte)
{
    const struct
    {
        char firstByte;
        // Bit 0x04 of the first byte decides: 0xfb has every bit but that one and gives 1, while
        // 0x04 has it alone and gives 2.
        int channels;
    } cases[] = { { '\x04', 2 }, { '\xfb', 1 }, { '\xff', 2 }, { '\x00', 1 }, { '\x78', 1 },
        { '\x7c', 2 } };
    for (const auto& c : cases) {
        const OrlimoAudioFrame frame(QByteArray(1, c.firstByte) + QByteArray("rest"), 1, 2);
        EXPECT_EQ(frame.channelCount(), c.channels) << int(static_cast<quint8>(c.firstByte));
    }
    // With no first byte to look at, the count is 0 rather than a guess of 1.
    EXPECT_EQ(OrlimoAudioFrame(QByteArray(), 1, 2).channelCount(), 0);
    EXPECT_EQ(OrlimoAudioFrame().channelCount(), 0);
}

TEST(OrlimoAudioFrameTest, LogFormHasNoNullEntry)
{
    EXPECT_EQ(OrlimoAudioFrame().toString(),
        QStringLiteral("QString OrlimoAudioFrame[m_encodedData.size()=0, m_rtpSequenceNumber=0, "
                       "m_rtpTimestamp=0]"));
    // 65535 and 4294967295 are the largest unsigned 16-bit and 32-bit numbers; printed as signed
    // ones they would come out as -1.
    const OrlimoAudioFrame frame(QByteArray(3, 'x'), 65535, 4294967295u);
    EXPECT_FALSE(frame.isNull());
    EXPECT_EQ(frame.toString(),
        QStringLiteral(
            "QString OrlimoAudioFrame[m_encodedData.size()=3, m_rtpSequenceNumber=65535, "
            "m_rtpTimestamp=4294967295]"));
}

TEST(OldOrlimoAudioFrameTest, NullFramePrintsMinusOnes)
{
    const OldOrlimoAudioFrame null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.toString(),
        QStringLiteral("QString OldOrlimoAudioFrame[m_encodedData.size()=0, "
                       "m_sequenceNumber=-1, m_timestampUtcMillis=-1]"));
    EXPECT_EQ(OldOrlimoAudioFrame(QByteArray(2, 'a'), 7, 1000).toString(),
        QStringLiteral("QString OldOrlimoAudioFrame[m_encodedData.size()=2, "
                       "m_sequenceNumber=7, m_timestampUtcMillis=1000]"));
}

namespace {

// The user id comes last with a default of 1, though the constructor takes it first, so a test
// names only the sets it cares about.
UserIntercomSummary summary(const FlatSet<qint64>& receiveAudio, const FlatSet<qint64>& streamAudio,
    const FlatSet<qint64>& receiveCamera = {}, const FlatSet<qint64>& streamCamera = {},
    qint64 userId = 1)
{
    return UserIntercomSummary(userId, receiveAudio, streamAudio, receiveCamera, streamCamera);
}

} // namespace

TEST(UserIntercomSummaryTest, AffectedRoomIds)
{
    // Each set is compared with its own counterpart: {1,2} against {2} leaves 1, {3} against {3,4}
    // leaves 4, and the results are joined.
    EXPECT_EQ(
        UserIntercomSummary::affectedRoomIds(summary({ 1, 2 }, { 3 }), summary({ 2 }, { 3, 4 })),
        FlatSet<qint64>({ 1, 4 }));

    const UserIntercomSummary some = summary({ 1 }, { 2 }, { 3 }, { 4 });
    EXPECT_TRUE(UserIntercomSummary::affectedRoomIds(some, some).isEmpty());
    EXPECT_TRUE(UserIntercomSummary::affectedRoomIds(some, summary({ 1 }, { 2 }, { 3 }, { 4 }, 99))
                    .isEmpty());

    // Against the null summary every listed room counts as changed, whichever set holds it and
    // whichever side is null.
    for (const UserIntercomSummary& listing : { summary({ 5, 6 }, {}), summary({}, { 6, 5 }),
             summary({}, {}, { 5 }, { 6 }), summary({}, {}, {}, { 5, 6 }) }) {
        EXPECT_EQ(UserIntercomSummary::affectedRoomIds(UserIntercomSummary(), listing),
            FlatSet<qint64>({ 5, 6 }));
        EXPECT_EQ(UserIntercomSummary::affectedRoomIds(listing, UserIntercomSummary()),
            FlatSet<qint64>({ 5, 6 }));
    }

    // A room that moves from one set to another is affected by both differences, once.
    EXPECT_EQ(UserIntercomSummary::affectedRoomIds(summary({ 7 }, {}), summary({}, {}, {}, { 7 })),
        FlatSet<qint64>({ 7 }));
}

TEST(UserIntercomSummaryTest, IntercomInRoom)
{
    // One room per set: 1 and 2 are audio, 3 and 4 camera, so the audio question must refuse the
    // last two.
    const UserIntercomSummary s = summary({ 1 }, { 2 }, { 3 }, { 4 });
    for (const qint64 roomId : { 1, 2, 3, 4 })
        EXPECT_TRUE(s.isAnyIntercomOnInRoom(roomId)) << roomId;
    EXPECT_FALSE(s.isAnyIntercomOnInRoom(5));
    EXPECT_TRUE(s.isAudioIntercomOnInRoom(1));
    EXPECT_TRUE(s.isAudioIntercomOnInRoom(2));
    EXPECT_FALSE(s.isAudioIntercomOnInRoom(3));
    EXPECT_FALSE(s.isAudioIntercomOnInRoom(4));
    EXPECT_FALSE(UserIntercomSummary().isAnyIntercomOnInRoom(0));
}

TEST(UserIntercomSummaryTest, Equality)
{
    EXPECT_EQ(UserIntercomSummary(), UserIntercomSummary());
    // A summary with user id 0 and no rooms is a real value and stays different from the null one.
    EXPECT_NE(UserIntercomSummary(), UserIntercomSummary(0, {}, {}, {}, {}));
    EXPECT_EQ(summary({ 1 }, { 2 }), summary({ 1 }, { 2 }));
    EXPECT_NE(summary({ 1 }, { 2 }), summary({ 1 }, { 2 }, {}, {}, 2));
    // Room 2 moves from streaming audio to streaming camera; the same rooms overall are not enough
    // for equality.
    EXPECT_NE(summary({ 1 }, { 2 }), summary({ 1 }, {}, {}, { 2 }));
    EXPECT_NE(summary({ 1 }, { 2 }), summary({ 1 }, { 2 }, { 3 }));
}

TEST(UserIntercomSummaryTest, LogForm)
{
    EXPECT_EQ(
        UserIntercomSummary().toString(), QStringLiteral("QString UserIntercomSummary[Null]"));
    EXPECT_EQ(summary({ 2, 1 }, {}, { -3 }, { 10, 20 }, 42).toString(),
        QStringLiteral("QString UserIntercomSummary[m_userId=42, "
                       "m_roomIdsToReceiveAudioFrom.list()={1,2}, "
                       "m_roomIdsToStreamAudioTo.list()={}, "
                       "m_roomIdsToReceiveCameraFrom.list()={-3}, "
                       "m_roomIdsToStreamCameraTo.list()={10,20}]"));
}
