/*
 * Checks the number and text forms of the video coding format and of the video frame types. The
 * format tests count the messages that a LogCapture holds, so where each capture is created
 * decides which calls it covers. The frame tests build a value and mostly compare its whole
 * toString() text, which pins labels, field order and null defaults: renaming or reordering a
 * printed field changes the expected strings here.
 */
#include "model/media_attachments/src/video_frame/OrlimoVideoFrame.h"
#include "model/media_attachments/src/video_frame/SvcVideoFrame.h"
#include "model/media_attachments/src/video_frame/VideoCodingFormat.h"
#include "serialization/src/FlatSet.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

TEST(VideoCodingFormatTest, NumbersAndNames)
{
    // Created before the loop so that the last check covers every conversion: a known number must
    // log nothing.
    test_support::LogCapture capture;
    // The index is the format number itself, so the order matters: names[3] must be the name of
    // number 3, VP9.
    const char* const names[] = { "Undefined", "H264", "H265", "VP9", "AV1" };
    for (int number = 0; number <= 4; ++number) {
        const VideoCodingFormat format = VideoCodingFormat::fromInt(number);
        EXPECT_EQ(static_cast<int>(format.value()), number);
        EXPECT_EQ(format.name(), QString::fromUtf8(names[number]));
    }
    EXPECT_TRUE(capture.texts().isEmpty());
}

TEST(VideoCodingFormatTest, UnknownNumbersLogAndFallBack)
{
    for (const int number : { 5, -1 }) {
        // A new capture for each number keeps the counts apart; for -1 the one expected text ends
        // in "-1".
        test_support::LogCapture capture;
        EXPECT_EQ(VideoCodingFormat::fromInt(number), VideoCodingFormat::Undefined);
        EXPECT_EQ(capture.criticalCount(
                      QStringLiteral("Unexpected intValue: ") + QString::number(number)),
            1);
    }
    test_support::LogCapture capture;
    // The cast goes round fromInt(), which would have replaced 7 with Undefined, so name() itself
    // meets the unknown value and answers with its digits.
    EXPECT_EQ(
        VideoCodingFormat(static_cast<VideoCodingFormat::Value>(7)).name(), QStringLiteral("7"));
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Unhandled case: 7")), 1);
}

TEST(VideoCodingFormatTest, AllIsBuiltOnceInOrder)
{
    const FlatSet<VideoCodingFormat>& all = VideoCodingFormat::all();
    // An assertion that stops the test, because first() and last() need a list that is not empty.
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all.list().first(), VideoCodingFormat::Undefined);
    EXPECT_EQ(all.list().last(), VideoCodingFormat::AV1);
    // Equal addresses show that both calls return one shared set and not a fresh copy.
    EXPECT_EQ(&all, &VideoCodingFormat::all());
    EXPECT_TRUE(all.contains(VideoCodingFormat::VP9));
}

TEST(OrlimoVideoFrameTest, NullFramePrintsDefaults)
{
    const OrlimoVideoFrame frame;
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(frame.toString(),
        QStringLiteral("QString OrlimoVideoFrame[m_videoCodingFormat.name()=Undefined, "
                       "m_encodedData.size()=0, m_streamIndex=-1, m_isKeyFrame=false, "
                       "m_duration=0, m_presentationTimestamp=-1, "
                       "m_decompressionTimestamp=-1, m_timestampsTimeBase=QSize[-1x-1], "
                       "m_auxiliaryData.size()=0]"));
}

TEST(OrlimoVideoFrameTest, LogFormPrintsSizesNotData)
{
    // "secret" must show up only as size 6; comparing the whole text proves that the bytes are not
    // printed.
    const OrlimoVideoFrame frame(VideoCodingFormat::H265, QByteArray("secret"), 2, true, 40, 1000,
        960, QSize(1, 90000), QByteArray(3, 'a'));
    EXPECT_FALSE(frame.isNull());
    EXPECT_EQ(frame.toString(),
        QStringLiteral("QString OrlimoVideoFrame[m_videoCodingFormat.name()=H265, "
                       "m_encodedData.size()=6, m_streamIndex=2, m_isKeyFrame=true, "
                       "m_duration=40, m_presentationTimestamp=1000, "
                       "m_decompressionTimestamp=960, m_timestampsTimeBase=QSize[1x90000], "
                       "m_auxiliaryData.size()=3]"));
}

TEST(SvcVideoFrameTest, NullAndEmptyLayers)
{
    EXPECT_EQ(SvcVideoFrame().toString(),
        QStringLiteral("QString SvcVideoFrame[m_sequenceNumber=0, m_isKeyFrame=false, "
                       "m_layers.size()=0, m_originalSize=QSize[-1x-1]]"));
    // A frame built from values is not null even when it has no layers.
    const SvcVideoFrame empty(3, true, {}, QSize(640, 480));
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.toString(),
        QStringLiteral("QString SvcVideoFrame[m_sequenceNumber=3, m_isKeyFrame=true, "
                       "m_layers.size()=0, m_originalSize=QSize[640x480]]"));
}

TEST(SvcVideoFrameTest, KeepsLayerOrder)
{
    // The two layers differ in every field, so swapped layers would fail the checks on at(0) and
    // at(1).
    const SvcVideoFrame frame(9, false,
        { SvcVideoFrameLayer(QSize(320, 180), 300000, QByteArray(10, 'a')),
            SvcVideoFrameLayer(QSize(1280, 720), 2000000, QByteArray(40, 'b')) },
        QSize(1280, 720));
    ASSERT_EQ(frame.layers().size(), 2);
    EXPECT_EQ(frame.layers().at(0).resolution(), QSize(320, 180));
    EXPECT_EQ(frame.layers().at(1).bitrate(), 2000000);
    EXPECT_TRUE(frame.toString().contains(QStringLiteral("m_layers.size()=2")));
    EXPECT_EQ(frame.layers().at(0).toString(),
        QStringLiteral("QString SvcVideoFrameLayer[m_resolution=QSize[320x180], "
                       "m_bitrate=300000, m_data.size()=10]"));
}
