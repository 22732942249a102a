/*
 * Checks how a message is turned into a frame and back. A plain frame is a little-endian 16-bit
 * type followed by the encoded argument list; a compressed one starts with a two-byte mark, then
 * the type, then the body in qCompress form. Parameterized tests cover when the writer compresses
 * and which frames the reader refuses, with the exact log lines. The remaining tests deal with the
 * decompression step, where a broken body becomes an empty one and a size limit holds, and with
 * peeking at the type without reading the body.
 */
#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace client_server_protocol;

namespace {

/// A message of any type whose body is a given argument list.
class BodyMessage : public NetworkMessage
{
public:
    BodyMessage(NetworkMessageType type, const ArgList& args)
        : NetworkMessage(type, false)
        , m_args(args)
    { }
    ArgList toArgs() const override { return m_args; }
    QString toString() const override { return QStringLiteral("BodyMessage[]"); }

    ArgList m_args;
};

/// One ByteArray element whose encoded size is exactly `bodySize` bytes (tag, length, payload).
ArgList bodyOfSize(int bodySize)
{
    // The tag takes 1 byte and the length 4, so the payload is 5 bytes shorter than the body: 251
    // for a body of 256. Sizes below 5 cannot be produced.
    ArgList args;
    args.appendByteArray(QByteArray(bodySize - 5, 'a'));
    return args;
}

QByteArray typeBytes(quint16 type)
{
    // The two bytes have no defined content until the next line fills both. Type 70 gives 46 00.
    QByteArray bytes(2, Qt::Uninitialized);
    qToLittleEndian<quint16>(type, bytes.data());
    return bytes;
}

// The mark stands where a plain frame has its type. Read as a little-endian number it is 0x7f00, a
// value that must therefore never be used as a message type.
const QByteArray kMark = QByteArray::fromHex("007f");

} // namespace

// With no arguments there is nothing after the type, and allowing compression makes no difference:
// type 69 gives 45 00 either way.
TEST(NetworkMessageFrameTest, EmptyBodyGivesJustTheType)
{
    const DataSyncRequiredEvent event(false);
    EXPECT_EQ(event.toByteArray(true), QByteArray::fromHex("4500"));
    EXPECT_EQ(event.toByteArray(false), QByteArray::fromHex("4500"));
}

TEST(NetworkMessageFrameTest, SmallBodyFollowsTheType)
{
    const ServerErrorEvent event(QStringLiteral("Hi"));
    // Type 70, then String "Hi".
    EXPECT_EQ(event.toByteArray(true).toHex(), QByteArray("46001a020000004869"));
}

// One row of the compression table: what goes in, and whether the writer is expected to compress
// it.
struct CompressionCase
{
    const char* name;
    quint16 type;
    int bodySize;
    bool isCompressionAllowed;
    bool isCompressed;
};

class NetworkMessageFrameCompressionTest : public ::testing::TestWithParam<CompressionCase>
{
};

// Compression needs three things at once: permission from the caller, a body of more than 256
// bytes, and a type whose content is worth compressing. The rows of 256 and 257 bytes sit on both
// sides of the limit, and the two 5000-byte rows are refused for their type alone.
TEST_P(NetworkMessageFrameCompressionTest, CompressesOnlyLargeWorthwhileBodiesWhenAllowed)
{
    const CompressionCase& c = GetParam();
    const ArgList body = bodyOfSize(c.bodySize);
    // Guards the helper's arithmetic; if it were off by one, the rows at the limit would test the
    // wrong side.
    ASSERT_EQ(body.data().size(), c.bodySize);
    const BodyMessage message(static_cast<NetworkMessageType::Value>(c.type), body);
    const QByteArray frame = message.toByteArray(c.isCompressionAllowed);
    if (c.isCompressed) {
        // The comparison is byte for byte, so the writer must use zlib's default level, which is
        // what -1 selects. The type stays uncompressed in front of the body.
        EXPECT_EQ(frame, kMark + typeBytes(c.type) + qCompress(body.data(), -1));
    } else {
        EXPECT_EQ(frame, typeBytes(c.type) + body.data());
    }

    test_support::LogCapture log;
    NetworkMessageType type;
    ArgList args;
    // Whichever form was written, the reader must give back the same type and arguments without
    // being told which form it is.
    ASSERT_TRUE(NetworkMessageFrame::read(frame, &type, &args));
    EXPECT_EQ(type.value(), c.type);
    EXPECT_EQ(args.data(), body.data());
    EXPECT_EQ(NetworkMessage::type(frame).value(), c.type);
    EXPECT_TRUE(log.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Frames, NetworkMessageFrameCompressionTest,
    ::testing::Values(
        CompressionCase { "Exactly256", NetworkMessageType::ServerErrorEvent, 256, true, false },
        CompressionCase { "Over256", NetworkMessageType::ServerErrorEvent, 257, true, true },
        CompressionCase { "Large", NetworkMessageType::TextMessagesResponse, 100000, true, true },
        CompressionCase { "NotAllowed", NetworkMessageType::ServerErrorEvent, 257, false, false },
        CompressionCase { "NotWorthIt", NetworkMessageType::OpusFrameEvent, 5000, true, false },
        CompressionCase {
            "PictureNotWorthIt", NetworkMessageType::UserPictureResponse, 5000, true, false }),
    [](const ::testing::TestParamInfo<CompressionCase>& info) {
        // The name becomes part of the test name, so it must be unique within the suite and
        // consist of letters, digits and underscores.
        return std::string(info.param.name);
    });

// One refused frame together with the critical log lines it must cause, complete and in order.
struct BadFrameCase
{
    const char* name;
    QByteArray frame;
    QStringList criticals;
};

class NetworkMessageFrameBadFrameTest : public ::testing::TestWithParam<BadFrameCase>
{
};

TEST_P(NetworkMessageFrameBadFrameTest, DecodesToNothingWithItsLogLines)
{
    const BadFrameCase& c = GetParam();
    test_support::LogCapture log;
    // Type and arguments start with real values, so that the checks at the end can show a refused
    // frame leaves both alone.
    NetworkMessageType type = NetworkMessageType::LoginRequest;
    ArgList args;
    args.appendInt32(1);
    const ArgList before = args;
    EXPECT_FALSE(NetworkMessageFrame::read(c.frame, &type, &args));
    EXPECT_EQ(log.texts(QtCriticalMsg), c.criticals);
    EXPECT_EQ(type, NetworkMessageType::LoginRequest);
    EXPECT_EQ(args, before);
}

// A frame needs two bytes of type, and two more after a mark. Type 5 logs two lines, first from
// turning the number into a type and then from the frame reader, while 0 logs only the second. A
// second mark in the place of the type is refused. The last row announces a string of 5 bytes but
// holds one.
INSTANTIATE_TEST_SUITE_P(Frames, NetworkMessageFrameBadFrameTest,
    ::testing::Values(BadFrameCase { "Empty", QByteArray(),
                          { QStringLiteral("Cannot read quint16 from serializedNetworkMessage") } },
        BadFrameCase { "OneByte", QByteArray::fromHex("45"),
            { QStringLiteral("Cannot read quint16 from serializedNetworkMessage") } },
        BadFrameCase { "JustTheMark", QByteArray::fromHex("007f"),
            { QStringLiteral("Cannot read quint16 from serializedNetworkMessage") } },
        BadFrameCase { "MarkAndOneByte", QByteArray::fromHex("007f45"),
            { QStringLiteral("Cannot read quint16 from serializedNetworkMessage") } },
        BadFrameCase { "TypeZero", QByteArray::fromHex("0000"),
            { QStringLiteral("Unexpected typeValue= 0") } },
        BadFrameCase { "TypeNotInTable", QByteArray::fromHex("0500"),
            { QStringLiteral("Unexpected value: 5"), QStringLiteral("Unexpected typeValue= 5") } },
        BadFrameCase { "CompressedTypeZero", QByteArray::fromHex("007f0000"),
            { QStringLiteral("Unexpected typeValue= 0") } },
        BadFrameCase { "MarkTwice", QByteArray::fromHex("007f007f"),
            { QStringLiteral("NetworkMessageWithCompressedArgsDataMark is unexpected") } },
        BadFrameCase { "BodyIsNoArgList", QByteArray::fromHex("4600ff"),
            { QStringLiteral("Cannot create args") } },
        BadFrameCase { "TruncatedElement", QByteArray::fromHex("46001a05000000ab"),
            { QStringLiteral("Cannot create args") } }),
    [](const ::testing::TestParamInfo<BadFrameCase>& info) {
        return std::string(info.param.name);
    });

// A body that cannot be decompressed does not make the frame fail, in contrast to a plain body
// that is no argument list. The read succeeds with the right type and no arguments, and leaves a
// single warning instead of a critical line.
TEST(NetworkMessageFrameTest, BodyThatDoesNotDecompressBecomesEmpty)
{
    // qCompress data is a big-endian 32-bit size followed by a zlib stream. The samples are no
    // data, an incomplete size, a size of 10 without a stream, a size of 10 with a stream that is
    // not zlib, and a real stream of which only 8 bytes are left.
    for (const QByteArray& compressedBody : { QByteArray(), QByteArray::fromHex("00"),
             QByteArray::fromHex("0000000a"), QByteArray::fromHex("0000000adeadbeefdeadbeef"),
             // a valid stream cut short
             qCompress(QByteArray(1000, 'x')).left(12) }) {
        test_support::LogCapture log;
        NetworkMessageType type;
        ArgList args;
        args.appendInt32(1);
        ASSERT_TRUE(NetworkMessageFrame::read(
            kMark + QByteArray::fromHex("4500") + compressedBody, &type, &args))
            << compressedBody.toHex().toStdString();
        EXPECT_EQ(type, NetworkMessageType::DataSyncRequiredEvent);
        // The element put in beforehand must be gone: the arguments are replaced by an empty list,
        // not left as they were.
        EXPECT_EQ(args.size(), 0);
        // This event takes no arguments, so it can still be built from the emptied list.
        EXPECT_FALSE(DataSyncRequiredEvent::fromArgs(args).isNull());
        EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
        EXPECT_EQ(log.texts(QtWarningMsg).size(), 1) << compressedBody.toHex().toStdString();
    }
}

TEST(NetworkMessageFrameTest, CompressedFormIsTheFrameworksAndReadsBack)
{
    QByteArray body;
    for (int i = 0; i < 5000; ++i) {
        // The pattern repeats every 251 bytes and uses many byte values, including those that are
        // negative as a signed char.
        body.append(char(i * 7 % 251));
    }
    EXPECT_EQ(NetworkMessageFrame::uncompressArgsData(qCompress(body, -1)), body);
    EXPECT_EQ(NetworkMessageFrame::uncompressArgsData(qCompress(body, 9)), body);
    // Four zero bytes are the framework's form of an empty body.
    test_support::LogCapture log;
    EXPECT_TRUE(NetworkMessageFrame::uncompressArgsData(qCompress(QByteArray())).isEmpty());
    EXPECT_TRUE(log.texts().isEmpty());
}

// The size in front of the stream may be too small or too large. With 1 or 100000 announced, the
// 3000 real bytes must come out whole, neither cut off nor padded, so the output has to follow the
// stream and not the number.
TEST(NetworkMessageFrameTest, AnnouncedSizeIsOnlyAHint)
{
    const QByteArray body(3000, 'q');
    QByteArray compressed = qCompress(body);
    qToBigEndian<quint32>(1, compressed.data());
    EXPECT_EQ(NetworkMessageFrame::uncompressArgsData(compressed), body);
    qToBigEndian<quint32>(100000, compressed.data());
    EXPECT_EQ(NetworkMessageFrame::uncompressArgsData(compressed), body);
}

TEST(NetworkMessageFrameTest, OversizedAnnouncementIsRejectedWithoutInflating)
{
    // The stream itself holds only 1000 bytes and would inflate without trouble, so the announced
    // size alone, one above the limit, must cause the refusal.
    QByteArray compressed = qCompress(QByteArray(1000, 'z'));
    qToBigEndian<quint32>(
        quint32(NetworkMessageFrame::kMaxUncompressedArgsDataSize + 1), compressed.data());
    test_support::LogCapture log;
    EXPECT_TRUE(NetworkMessageFrame::uncompressArgsData(compressed).isEmpty());
    EXPECT_EQ(log.texts(QtWarningMsg).size(), 1);

    // As a signed 32-bit number this would be -1 and slip under an upper limit, so the size must
    // be handled as unsigned or in a wider type.
    qToBigEndian<quint32>(0xFFFFFFFFu, compressed.data());
    EXPECT_TRUE(NetworkMessageFrame::uncompressArgsData(compressed).isEmpty());
}

// Nine tenths of a frame for the entities of one answer, the rest for its own fields.
static_assert(NetworkMessageFrame::kMaxEncodedEntitiesPerAnswer == 7549747);

// The announced size of 16 passes the check made up front, so the limit must be applied again
// while the output grows. Zeros compress so well that the data still fits into one TCP frame.
TEST(NetworkMessageFrameTest, InflationStopsAtTheLimit)
{
    const qint64 limit = NetworkMessageFrame::kMaxUncompressedArgsDataSize;
    // A frame that claims 16 bytes but inflates past the limit.
    QByteArray bomb = qCompress(QByteArray(limit + 1, '\0'), 1);
    ASSERT_LT(bomb.size(), DataFrame::MaxDataSize); // fits into one TCP frame
    qToBigEndian<quint32>(16, bomb.data());
    test_support::LogCapture log;
    EXPECT_TRUE(NetworkMessageFrame::uncompressArgsData(bomb).isEmpty());
    EXPECT_EQ(log.texts(QtWarningMsg).size(), 1);

    // Exactly the limit still inflates.
    const QByteArray atLimit = qCompress(QByteArray(limit, '\0'), 1);
    // The limit is inclusive: exactly that many bytes are accepted, one more is not.
    EXPECT_EQ(NetworkMessageFrame::uncompressArgsData(atLimit).size(), limit);
}

TEST(NetworkMessageFrameTest, PeekTypeReadsOnlyTheHead)
{
    test_support::LogCapture log;
    // The bytes after the type are no valid argument list. Peeking must neither parse them nor log
    // anything, and it must skip the mark in the second frame.
    EXPECT_EQ(NetworkMessage::type(QByteArray::fromHex("4600ffffff")),
        NetworkMessageType::ServerErrorEvent);
    EXPECT_EQ(NetworkMessage::type(QByteArray::fromHex("007f4600ff")),
        NetworkMessageType::ServerErrorEvent);
    EXPECT_TRUE(log.texts().isEmpty());

    // Too short for a type, once without and once with the mark. Each gives Unknown and one
    // critical line.
    EXPECT_EQ(NetworkMessage::type(QByteArray::fromHex("46")), NetworkMessageType::Unknown);
    EXPECT_EQ(NetworkMessage::type(QByteArray::fromHex("007f")), NetworkMessageType::Unknown);
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("Cannot read quint16 from serializedNetworkMessage"),
            QStringLiteral("Cannot read quint16 from serializedNetworkMessage") }));
    // Drops the two lines checked above so that the next check sees only its own.
    log.clear();
    EXPECT_EQ(NetworkMessage::type(QByteArray::fromHex("0500")), NetworkMessageType::Unknown);
    // Peeking logs just the failed conversion; the second line in the TypeNotInTable row comes
    // from reading the whole frame.
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { QStringLiteral("Unexpected value: 5") });
}
