/*
 * Pins down the byte form that the media, server health and session info serializers write, and
 * how they read it back. The round-trip tests build a model object, encode it with toByteArray,
 * decode the bytes into a second object and compare the two. Other tests put an ArgList together
 * by hand, which gives control over the type and number of elements, to show which input is
 * refused. Several failure tests preload the output object with recognisable values, so that a
 * later check can tell it was not written to. A LogCapture created before the call shows whether a
 * failure is silent or logged.
 */
#include "client_server_protocol/src/impl/AudioFrameSerializer.h"
#include "client_server_protocol/src/impl/ServerHealthSerializer.h"
#include "client_server_protocol/src/impl/SvcVideoFrameSerializer.h"
#include "client_server_protocol/src/impl/UserSessionInfoSerializer.h"
#include "client_server_protocol/src/impl/VideoFrameSerializer.h"
#include "model/media_attachments/src/OldOrlimoAudioFrame.h"
#include "model/media_attachments/src/OrlimoAudioFrame.h"
#include "model/media_attachments/src/video_frame/OrlimoVideoFrame.h"
#include "model/media_attachments/src/video_frame/SvcVideoFrame.h"
#include "model/sessions_health/src/OrlimoServerHealth.h"
#include "model/sessions_health/src/UserSessionInfo.h"
#include "model/sessions_health/src/UserSessionInfoList.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QSize>

#include <gtest/gtest.h>

using client_server_protocol_impl::AudioFrameSerializer;
using client_server_protocol_impl::ServerHealthSerializer;
using client_server_protocol_impl::SvcVideoFrameSerializer;
using client_server_protocol_impl::UserSessionInfoSerializer;
using client_server_protocol_impl::VideoFrameSerializer;

TEST(AudioFrameSerializerTest, OpusFrameRoundTripsAndNullIsEmpty)
{
    // Both numbers lie above the signed limits of 32767 and 2147483647, so a signed conversion on
    // the way would come back negative and fail the test.
    const OrlimoAudioFrame frame(QByteArray::fromHex("fc0102"), 65535, 4000000000u);
    const QByteArray bytes = AudioFrameSerializer::toByteArray(frame);
    // Each element is a tag byte followed by little-endian data: 18 with length 3 and the payload,
    // 05 with 65535 as ffff, 07 with 4000000000 (hex ee6b2800) as 00286bee.
    EXPECT_EQ(bytes.toHex(), QByteArray("1803000000fc0102") + "05ffff" + "0700286bee");
    OrlimoAudioFrame read;
    ASSERT_TRUE(AudioFrameSerializer::fromByteArray(bytes, &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.encodedData(), frame.encodedData());
    EXPECT_EQ(read.rtpSequenceNumber(), 65535);
    EXPECT_EQ(read.rtpTimestamp(), 4000000000u);

    EXPECT_TRUE(AudioFrameSerializer::toByteArray(OrlimoAudioFrame()).isEmpty());
    // Empty bytes are the written form of a null frame, so reading them succeeds and has to clear
    // the frame that read still holds from above.
    ASSERT_TRUE(AudioFrameSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());
}

// The middle element is an Int16 where the writer puts an unsigned 16-bit value. Element types
// must match exactly, even when the number itself, here 1, would fit both.
TEST(AudioFrameSerializerTest, OpusFrameWithWrongElementLeavesOutputUntouched)
{
    ArgList args;
    args.appendByteArray("x");
    args.appendInt16(1);
    args.appendUInt32(2);
    OrlimoAudioFrame read(QByteArray("keep"), 1, 2);
    test_support::LogCapture log;
    EXPECT_FALSE(AudioFrameSerializer::fromByteArray(args.data(), &read));
    // Unlike the list above, a lone ff byte does not even parse as an ArgList. Both kinds of
    // failure return false without a log line.
    EXPECT_FALSE(AudioFrameSerializer::fromByteArray(QByteArray::fromHex("ff"), &read));
    EXPECT_EQ(read.encodedData(), QByteArray("keep"));
    EXPECT_TRUE(log.texts().isEmpty());
}

// The old frame is not an ArgList but a fixed head of 23 bytes with the audio data appended as it
// is, so 100 bytes of audio give 123 in all.
TEST(AudioFrameSerializerTest, OldFrameRawForm)
{
    const OldOrlimoAudioFrame frame(QByteArray(100, '\x11'), 3, 1700000000000);
    const QByteArray bytes = AudioFrameSerializer::toByteArray(frame);
    ASSERT_EQ(bytes.size(), 123);
    // The head is 7 fixed bytes, then the timestamp and the sequence number as 8 little-endian
    // bytes each. The timestamp comes first here although the constructor takes it last:
    // 1700000000000 is hex 018bcfe56800, written as 0068e5cf8b010000.
    EXPECT_EQ(bytes.left(23).toHex(),
        QByteArray("010180bb010a00") + "0068e5cf8b010000" + "0300000000000000");
    OldOrlimoAudioFrame read;
    ASSERT_TRUE(AudioFrameSerializer::fromByteArray(bytes, &read));
    EXPECT_EQ(read.encodedData(), frame.encodedData());
    EXPECT_EQ(read.sequenceNumber(), 3);
    EXPECT_EQ(read.timestampUtcMillis(), 1700000000000);

    EXPECT_TRUE(AudioFrameSerializer::toByteArray(OldOrlimoAudioFrame()).isEmpty());
    ASSERT_TRUE(AudioFrameSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());
}

TEST(AudioFrameSerializerTest, OldFrameHeadRules)
{
    // A frame without audio data is still not null: it is written as the bare head of 23 bytes,
    // whereas a null frame gives no bytes at all. The reader has to keep the two apart.
    const QByteArray good
        = AudioFrameSerializer::toByteArray(OldOrlimoAudioFrame(QByteArray(), 9, 8));
    ASSERT_EQ(good.size(), 23);
    OldOrlimoAudioFrame read;
    ASSERT_TRUE(AudioFrameSerializer::fromByteArray(good, &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_TRUE(read.encodedData().isEmpty());
    EXPECT_EQ(read.sequenceNumber(), 9);

    // Bytes 1 to 6 are not checked.
    QByteArray otherHead = good;
    otherHead.replace(1, 6, QByteArray(6, '\xee'));
    EXPECT_TRUE(AudioFrameSerializer::fromByteArray(otherHead, &read));

    OldOrlimoAudioFrame untouched(QByteArray("keep"), 1, 1);
    // One byte short of the full head is refused, so 23 is the smallest non-empty input that can
    // be read.
    EXPECT_FALSE(AudioFrameSerializer::fromByteArray(good.left(22), &untouched));
    QByteArray wrongFirst = good;
    // The first byte is the only one of the leading seven that the reader compares; any value but
    // 01 there must fail.
    wrongFirst[0] = '\x02';
    EXPECT_FALSE(AudioFrameSerializer::fromByteArray(wrongFirst, &untouched));
    EXPECT_EQ(untouched.encodedData(), QByteArray("keep"));
}

// The duration and the two timestamps are neighbouring 64-bit elements, so they get the different
// values 40, 1000 and 960. Exchanging two of them in the writer or the reader would show up here.
TEST(VideoFrameSerializerTest, RoundTripsEveryField)
{
    const OrlimoVideoFrame frame(VideoCodingFormat(VideoCodingFormat::VP9), QByteArray("frame"), 2,
        true, 40, 1000, 960, QSize(1, 90000), QByteArray("aux"));
    OrlimoVideoFrame read;
    ASSERT_TRUE(
        VideoFrameSerializer::fromByteArray(VideoFrameSerializer::toByteArray(frame), &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.videoCodingFormat().value(), VideoCodingFormat::VP9);
    EXPECT_EQ(read.encodedData(), QByteArray("frame"));
    EXPECT_EQ(read.streamIndex(), 2);
    EXPECT_TRUE(read.isKeyFrame());
    EXPECT_EQ(read.duration(), 40);
    EXPECT_EQ(read.presentationTimestamp(), 1000);
    EXPECT_EQ(read.decompressionTimestamp(), 960);
    EXPECT_EQ(read.timestampsTimeBase(), QSize(1, 90000));
    EXPECT_EQ(read.auxiliaryData(), QByteArray("aux"));
    EXPECT_TRUE(VideoFrameSerializer::toByteArray(OrlimoVideoFrame()).isEmpty());
}

// A format number the reader does not know is no reason to drop the frame: it is logged once as
// critical, turned into Undefined, and the other elements are read as usual.
TEST(VideoFrameSerializerTest, UnknownCodingFormatBecomesUndefined)
{
    ArgList args;
    // The nine elements must stand in the order the reader takes them: format, data, stream index,
    // key frame flag, duration, presentation and decompression timestamps, time base, auxiliary
    // data.
    args.appendInt8(9);
    args.appendByteArray("d");
    args.appendInt32(0);
    args.appendBool(false);
    args.appendInt64(0);
    args.appendInt64(0);
    args.appendInt64(0);
    args.appendSize(QSize(1, 1));
    args.appendByteArray(QByteArray());
    test_support::LogCapture log;
    OrlimoVideoFrame read;
    ASSERT_TRUE(VideoFrameSerializer::fromByteArray(args.data(), &read));
    EXPECT_EQ(read.videoCodingFormat().value(), VideoCodingFormat::Undefined);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue:")), 1);

    // The auxiliary data may be empty, as above, but its element must be present; with eight
    // elements the read fails.
    args.removeLast();
    EXPECT_FALSE(VideoFrameSerializer::fromByteArray(args.data(), &read));
}

// Layers differ in every field, and the checks go by index, so both a changed order and a mix-up
// between layers would be noticed.
TEST(SvcVideoFrameSerializerTest, LayersRoundTripInOrder)
{
    const SvcVideoFrame frame(17, true,
        { SvcVideoFrameLayer(QSize(320, 180), 300000, QByteArray("low")),
            SvcVideoFrameLayer(QSize(1280, 720), 2000000, QByteArray("high")) },
        QSize(1280, 720));
    SvcVideoFrame read;
    ASSERT_TRUE(
        SvcVideoFrameSerializer::fromByteArray(SvcVideoFrameSerializer::toByteArray(frame), &read));
    EXPECT_EQ(read.sequenceNumber(), 17);
    EXPECT_TRUE(read.isKeyFrame());
    ASSERT_EQ(read.layers().size(), 2);
    EXPECT_EQ(read.layers().at(0).resolution(), QSize(320, 180));
    EXPECT_EQ(read.layers().at(1).bitrate(), 2000000);
    EXPECT_EQ(read.layers().at(1).data(), QByteArray("high"));
    EXPECT_EQ(read.originalSize(), QSize(1280, 720));
}

// The layer count is written even when it is 0, and the original size follows the layers. Each
// layer would add three elements between the two: resolution, bitrate and data.
TEST(SvcVideoFrameSerializerTest, FrameWithoutLayersIsFourElements)
{
    const SvcVideoFrame frame(3, false, {}, QSize(640, 480));
    const QByteArray bytes = SvcVideoFrameSerializer::toByteArray(frame);
    ArgList expected;
    expected.appendInt32(3);
    expected.appendBool(false);
    expected.appendInt32(0);
    expected.appendSize(QSize(640, 480));
    EXPECT_EQ(bytes, expected.data());
    SvcVideoFrame read;
    ASSERT_TRUE(SvcVideoFrameSerializer::fromByteArray(bytes, &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_TRUE(read.layers().isEmpty());
    EXPECT_EQ(read.originalSize(), QSize(640, 480));
}

// The elements describe exactly one layer, so a count of 1 would fit. With 2, the second layer
// would take the trailing size as its resolution and then find no bitrate. The count of 1000000000
// checks that a number from the wire is not believed before the elements are there.
TEST(SvcVideoFrameSerializerTest, CountBeyondTheLayersPresentFails)
{
    for (const qint32 count : { 2, 1000000000 }) {
        ArgList args;
        args.appendInt32(1);
        args.appendBool(true);
        args.appendInt32(count);
        args.appendSize(QSize(2, 2));
        args.appendInt32(5);
        args.appendByteArray("one");
        args.appendSize(QSize(2, 2));
        SvcVideoFrame read(99, false, {}, QSize(7, 7));
        EXPECT_FALSE(SvcVideoFrameSerializer::fromByteArray(args.data(), &read)) << count;
        EXPECT_EQ(read.sequenceNumber(), 99);
    }
}

// The constructor takes free disk space as its fourth value, but the wire carries it as the last
// of 16 elements. The arguments run from 1 to 16 so that a value tells which field it came from: 4
// turns up at index 15, and 5 moves up to index 3.
TEST(ServerHealthSerializerTest, FreeDiskSpaceTravelsLast)
{
    const OrlimoServerHealth health(1, 2, 3, 4, 5, 6, 7, 8, 9, 10.5, 11.25, 12.75, 13, 14, 15, 16);
    const QByteArray bytes = ServerHealthSerializer::toByteArray(health);
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(bytes, &args));
    ASSERT_EQ(args.size(), 16);
    qint64 last = 0;
    ASSERT_TRUE(args.getInt64(15, &last));
    EXPECT_EQ(last, 4);
    qint64 third = 0;
    ASSERT_TRUE(args.getInt64(3, &third));
    EXPECT_EQ(third, 5);

    OrlimoServerHealth read;
    ASSERT_TRUE(ServerHealthSerializer::fromByteArray(bytes, &read));
    // Encoding the decoded object again and comparing bytes covers all the fields at once, without
    // a getter check for each.
    EXPECT_EQ(ServerHealthSerializer::toByteArray(read), bytes);
    EXPECT_EQ(read.freeDiskSpaceInBytes(), 4);
    EXPECT_EQ(read.cpuUsageByMainThreadInPercents(), 12.75);
    EXPECT_EQ(read.udpDataOutputInBytesPerSecond(), 16);

    // A list of 15 elements, without the trailing free disk space, is still accepted. The missing
    // value is then reported as -1, which differs from a real 0, and the other fields keep their
    // places.
    args.removeLast();
    ASSERT_TRUE(ServerHealthSerializer::fromByteArray(args.data(), &read));
    EXPECT_EQ(read.freeDiskSpaceInBytes(), -1);
    EXPECT_EQ(read.totalDiskSpaceInBytes(), 3);
}

// Unlike the audio and video frames, a null health object has no empty form. It is written as 16
// elements and comes back as a non-null object full of zeros, so nullness does not survive the
// trip.
TEST(ServerHealthSerializerTest, NullHealthIsWrittenWithItsZeros)
{
    const QByteArray bytes = ServerHealthSerializer::toByteArray(OrlimoServerHealth());
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(bytes, &args));
    EXPECT_EQ(args.size(), 16);
    OrlimoServerHealth read;
    ASSERT_TRUE(ServerHealthSerializer::fromByteArray(bytes, &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.serverUptimeInMillis(), 0);
    EXPECT_EQ(read.freeDiskSpaceInBytes(), 0);
}

// The list has the expected 16 elements, so the length cannot be what makes the read fail. The
// double in first place is refused without a log line, and the uptime of 1 shows that the output
// kept its old content.
TEST(ServerHealthSerializerTest, WrongFirstElementFails)
{
    ArgList args;
    args.appendDouble(1.0);
    for (int i = 0; i < 15; ++i) {
        args.appendInt64(0);
    }
    const OrlimoServerHealth original(1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0);
    OrlimoServerHealth read = original;
    test_support::LogCapture log;
    EXPECT_FALSE(ServerHealthSerializer::fromByteArray(args.data(), &read));
    EXPECT_EQ(read.serverUptimeInMillis(), 1);
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(UserSessionInfoSerializerTest, InfoRoundTrips)
{
    const UserSessionInfo info(QByteArray(16, '\x01'), 1700000000000, 0x0A000005u, 5);
    const QByteArray bytes = UserSessionInfoSerializer::toByteArray(info);
    // Building the expected list by hand fixes the element order and types: hash, 64-bit time,
    // unsigned 32-bit value, 8-bit value. A round trip alone would not notice if writer and reader
    // changed together.
    ArgList expected;
    expected.appendByteArray(QByteArray(16, '\x01'));
    expected.appendInt64(1700000000000);
    expected.appendUInt32(0x0A000005u);
    expected.appendInt8(5);
    EXPECT_EQ(bytes, expected.data());
    UserSessionInfo read;
    ASSERT_TRUE(UserSessionInfoSerializer::fromByteArray(bytes, &read));
    EXPECT_EQ(read, info);
}

// This serializer logs its failures, while the audio and health ones stay silent. The inner quotes
// are part of the expected text, because QDebug puts quotes around a QString streamed into it.
TEST(UserSessionInfoSerializerTest, ReaderErrorsAreLoggedQuoted)
{
    ArgList args;
    args.appendByteArray("h");
    args.appendInt32(1);
    UserSessionInfo read(QByteArray("keep"), 1, 1, 1);
    test_support::LogCapture log;
    EXPECT_FALSE(UserSessionInfoSerializer::fromByteArray(args.data(), &read));
    EXPECT_FALSE(UserSessionInfoSerializer::fromByteArray(QByteArray::fromHex("ff"), &read));
    // The list stands in parentheses because the preprocessor does not treat braces as grouping,
    // and the comma inside would otherwise split the macro argument.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("\"Cannot read qint64 by index 1\""),
            QStringLiteral("\"Cannot create ArgList from QByteArray\"") }));
    EXPECT_EQ(read.userSessionIdHash(), QByteArray("keep"));
}

// Each info becomes one ByteArray element holding its own encoded bytes. A null info becomes an
// empty element rather than being skipped, so the infos after it keep their index.
TEST(UserSessionInfoSerializerTest, ListKeepsNullInfosInPlace)
{
    const UserSessionInfo info(QByteArray(16, '\x02'), 5, 1, 6);
    const UserSessionInfoList list(QList<UserSessionInfo> { info, UserSessionInfo(), info });
    const QByteArray bytes = UserSessionInfoSerializer::toByteArray(list);
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(bytes, &args));
    ASSERT_EQ(args.size(), 3);
    // Starts non-empty so that the check below proves the empty value was really read from the
    // list.
    QByteArray middle("x");
    ASSERT_TRUE(args.getByteArray(1, &middle));
    EXPECT_TRUE(middle.isEmpty());

    UserSessionInfoList read;
    ASSERT_TRUE(UserSessionInfoSerializer::fromByteArray(bytes, &read));
    ASSERT_EQ(read.userSessionInfos().size(), 3);
    EXPECT_TRUE(read.userSessionInfos().at(1).isNull());
    EXPECT_EQ(read.userSessionInfos().at(2), info);

    // No bytes at all stand for an empty list. The read succeeds and replaces the three infos left
    // from before.
    ASSERT_TRUE(UserSessionInfoSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.userSessionInfos().isEmpty());
}

TEST(UserSessionInfoSerializerTest, ListWithNonByteArrayElementFails)
{
    ArgList args;
    // The element at index 0 is a valid info, so the failure can only come from the Int32 at index
    // 1, which is the index the log line names.
    args.appendByteArray(
        UserSessionInfoSerializer::toByteArray(UserSessionInfo(QByteArray(16, 'a'), 1, 1, 1)));
    args.appendInt32(7);
    const UserSessionInfoList original(QList<UserSessionInfo> { UserSessionInfo() });
    UserSessionInfoList read = original;
    test_support::LogCapture log;
    EXPECT_FALSE(UserSessionInfoSerializer::fromByteArray(args.data(), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("\"Cannot read QByteArray by index 1\"") });
    EXPECT_EQ(read.userSessionInfos().size(), 1);
}
