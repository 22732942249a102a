// The decoder's refusals, each with its one log line, and the frames it has to accept.
#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "client_server_protocol/src/video/CameraSnapshotBroadcast.h"
#include "client_server_protocol/tests/core/WireTypeTable.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

using namespace client_server_protocol;

namespace {

// Two int32 elements, the body of a handshake that decodes. The first, 12, is read back as the
// request id.
QByteArray handshakePayload()
{
    ArgList args;
    args.appendInt32(12);
    args.appendInt32(3);
    return args.data();
}

// The two little-endian bytes that open a frame of the type number.
QByteArray typeBytes(int number)
{
    // Sized before the write, since qToLittleEndian stores straight into the memory it is given.
    // The number 5 becomes the bytes 05 00.
    QByteArray bytes(2, '\0');
    qToLittleEndian(quint16(number), bytes.data());
    return bytes;
}

// Takes ownership of what the decoder returns; a refused frame gives a null pointer.
std::unique_ptr<NetworkMessage> decode(const QByteArray& bytes)
{
    return std::unique_ptr<NetworkMessage>(NetworkMessage::createFromByteArray(bytes));
}

struct RefusedFrame
{
    const char* name;
    QByteArray bytes;
    // The whole list of critical lines in the order they are logged, not just one of them.
    QStringList criticalLines;
};

class RefusedFrameTest : public ::testing::TestWithParam<RefusedFrame>
{
};

} // namespace

TEST_P(RefusedFrameTest, GivesNullWithItsLogLines)
{
    const RefusedFrame& frame = GetParam();
    test_support::LogCapture log;
    EXPECT_EQ(decode(frame.bytes), nullptr);
    // Compares complete lists, so an additional, missing or reordered line fails the case as well.
    EXPECT_EQ(log.texts(QtCriticalMsg), frame.criticalLines);
}

// The first two bytes are the type, low byte first, so 007f is the mark 0x7F00 and the real type
// is expected in the two bytes after it. That is why 007f01 fails like a single byte does: only
// one byte is left for the second read. Type 0 logs one line, whereas a number outside the table,
// such as 5, logs one for the lookup and one for the decoder.
INSTANTIATE_TEST_SUITE_P(Decoder, RefusedFrameTest,
    ::testing::Values(RefusedFrame { "Empty", QByteArray(),
                          { QStringLiteral("Cannot read quint16 from serializedNetworkMessage") } },
        RefusedFrame { "OneByte", QByteArray::fromHex("01"),
            { QStringLiteral("Cannot read quint16 from serializedNetworkMessage") } },
        RefusedFrame { "MarkAlone", QByteArray::fromHex("007f"),
            { QStringLiteral("Cannot read quint16 from serializedNetworkMessage") } },
        RefusedFrame { "MarkAndOneByte", QByteArray::fromHex("007f01"),
            { QStringLiteral("Cannot read quint16 from serializedNetworkMessage") } },
        RefusedFrame { "TypeZero", QByteArray::fromHex("0000"),
            { QStringLiteral("Unexpected typeValue= 0") } },
        RefusedFrame { "TypeInGap", QByteArray::fromHex("0500"),
            { QStringLiteral("Unexpected value: 5"), QStringLiteral("Unexpected typeValue= 5") } },
        RefusedFrame { "TypeAboveTable", typeBytes(protocol_test::kAboveWireTable),
            { QStringLiteral("Unexpected value: %1").arg(protocol_test::kAboveWireTable),
                QStringLiteral("Unexpected typeValue= %1").arg(protocol_test::kAboveWireTable) } },
        // Refused on its type before the garbage after it is decompressed.
        RefusedFrame { "CompressedUnknownType", QByteArray::fromHex("007f0500ffffffff0102"),
            { QStringLiteral("Unexpected value: 5"), QStringLiteral("Unexpected typeValue= 5") } },
        RefusedFrame { "CompressedMarkAsType", QByteArray::fromHex("007f007f"),
            { QStringLiteral("NetworkMessageWithCompressedArgsDataMark is unexpected") } }),
    [](const ::testing::TestParamInfo<RefusedFrame>& info) {
        return std::string(info.param.name);
    });

TEST(MessageDecoding, HandshakeFrameDecodesToItsClass)
{
    test_support::LogCapture log;
    // 0100 is type 1 in little-endian order, followed directly by the body.
    const std::unique_ptr<NetworkMessage> message
        = decode(QByteArray::fromHex("0100") + handshakePayload());
    ASSERT_NE(message, nullptr);
    const auto* handshake = dynamic_cast<const HandshakeRequest*>(message.get());
    ASSERT_NE(handshake, nullptr);
    EXPECT_EQ(handshake->requestId(), 12);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

TEST(MessageDecoding, RefusedPayloadNamesTheClassOnTheLastLine)
{
    // The class's own reader logs first; the decoder's line is the last one, class name bare.
    test_support::LogCapture log;
    // A type with no body at all: the type is accepted, and it is the class that finds its
    // elements missing.
    EXPECT_EQ(decode(QByteArray::fromHex("0100")), nullptr);
    // Stops the test before last() is called on an empty list.
    ASSERT_FALSE(log.texts(QtCriticalMsg).isEmpty());
    EXPECT_EQ(log.texts(QtCriticalMsg).last(),
        QStringLiteral("Cannot create HandshakeRequest from QByteArray"));
}

TEST(MessageDecoding, PayloadClaimingMoreBytesThanRemainIsNoArgList)
{
    QByteArray truncated = handshakePayload();
    // One byte less leaves the second int32 incomplete, while the type in front of it stays valid.
    truncated.chop(1);
    test_support::LogCapture log;
    EXPECT_EQ(decode(QByteArray::fromHex("0100") + truncated), nullptr);
    // Counts only this text; other critical lines may accompany it.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot create args")), 1);
}

TEST(MessageDecoding, DataSyncRequiredEventFromEmptyOrUndecompressablePayload)
{
    // All three are type 0x45: plain without a body, marked as compressed without a body, and
    // marked with a body that does not inflate. In the last one 00000010 is the size qCompress
    // would put in front, 16 bytes, and 0102030405 is no zlib stream. Each has to yield the event,
    // as it can be built without any elements.
    for (const QByteArray& frame : { QByteArray::fromHex("4500"), QByteArray::fromHex("007f4500"),
             QByteArray::fromHex("007f4500000000100102030405") }) {
        // A fresh capture for each frame, so that lines of one cannot be counted against the next.
        test_support::LogCapture log;
        const std::unique_ptr<NetworkMessage> message = decode(frame);
        ASSERT_NE(message, nullptr) << frame.toHex().constData();
        EXPECT_NE(dynamic_cast<const DataSyncRequiredEvent*>(message.get()), nullptr);
        EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    }
}

TEST(MessageDecoding, UndecompressablePayloadOfAClassNeedingElementsIsRefusedByTheClass)
{
    test_support::LogCapture log;
    // The same broken body as in the test above, now behind type 1. Failed inflation is not itself
    // the reason for refusal: the handshake is left without the elements it requires.
    EXPECT_EQ(decode(QByteArray::fromHex("007f0100000000100102030405")), nullptr);
    EXPECT_EQ(log.texts(QtCriticalMsg).last(),
        QStringLiteral("Cannot create HandshakeRequest from QByteArray"));
}

TEST(MessageDecoding, CompressedFrameOfATypeNeverCompressedIsDecoded)
{
    const CameraSnapshotBroadcast source;
    const QByteArray body = source.toArgs().data();
    // Put together by hand from the mark, type 0x33 and the compressed body, because the test
    // needs the compressed form whatever toByteArray would choose for this class.
    const std::unique_ptr<NetworkMessage> message
        = decode(QByteArray::fromHex("007f3300") + qCompress(body));
    ASSERT_NE(message, nullptr);
    EXPECT_NE(dynamic_cast<const CameraSnapshotBroadcast*>(message.get()), nullptr);
    // Writing the decoded message again must reproduce the body from before compression.
    EXPECT_EQ(message->toArgs().data(), body);
}

TEST(MessageDecoding, LongTextMessageTravelsCompressedAndBack)
{
    // The 2000 equal letters make a body that is long and shrinks well, so that compression is
    // used.
    const CreateTextMessageRequest source(7, 100, 0, TextMessageType(), TextMarkupType(),
        QString(2000, QLatin1Char('x')), QByteArray());
    const QByteArray frame = source.toByteArray(true);
    // Without the mark in front, the rest would pass through the plain path and prove nothing
    // about inflating.
    ASSERT_EQ(frame.left(2), QByteArray::fromHex("007f"));
    const std::unique_ptr<NetworkMessage> message = decode(frame);
    ASSERT_NE(message, nullptr);
    const auto* request = dynamic_cast<const CreateTextMessageRequest*>(message.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->requestId(), 7);
    EXPECT_EQ(request->text(), source.text());
    // Compares the complete bodies, which also covers the fields not checked one by one above.
    EXPECT_EQ(request->toArgs().data(), source.toArgs().data());
}
