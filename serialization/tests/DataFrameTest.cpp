/*
 * Builds frames, writes them to bytes and takes them back out of a receive buffer. A frame is an
 * 8-byte signature, a little-endian length, a little-endian checksum and the data. readFrom()
 * removes what it has dealt with from the front of the buffer and returns a null frame when it has
 * none to give, so a receiver appends bytes and calls it again. The tests cover partial frames,
 * noise, bad lengths and bad checksums, and compare the fast checksum forms with a simple loop.
 */
#include "serialization/src/DataFrame.h"

#include "serialization/src/impl/DataFrameChecksum.h"

#include "test_support/src/Hex.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

constexpr int kLimit = 8388608;
// The one definition that readers and writers of frames use is the wire's limit.
static_assert(DataFrame::MaxDataSize == kLimit);

using test_support::hex;

// After the 8 signature bytes come the length 3, then the checksum 96254 = 0x177FE as FE 77 01 00,
// then the three data bytes: 19 in total.
const char* const kWorkedFrame = "51 4C 4E 41 52 44 46 3A 03 00 00 00 FE 77 01 00 61 62 FF";

// Builds a header without checking its values, so tests can send lengths and checksums a real
// frame would not have. The length goes to offset 8 and the checksum to offset 12. Writing to the
// copy detaches it from the shared signature constant.
QByteArray header(qint32 length, qint32 checksum)
{
    QByteArray bytes = DataFrame::DataFrameSignature;
    bytes.resize(16);
    qToLittleEndian<qint32>(length, bytes.data() + 8);
    qToLittleEndian<qint32>(checksum, bytes.data() + 12);
    return bytes;
}

} // namespace

TEST(DataFrame, Signature)
{
    EXPECT_EQ(DataFrame::DataFrameSignature, QByteArray("QLNARDF:"));
    EXPECT_EQ(DataFrame::DataFrameSignature.size(), 8);
}

TEST(DataFrame, Checksum)
{
    EXPECT_EQ(DataFrame::checksum(QByteArray()), 0);
    // Bytes count as signed, so FF adds -1 and not 255.
    EXPECT_EQ(DataFrame::checksum(hex("FF")), -1);
    // Each step multiplies by 31 and adds the next byte: 97, then 97 * 31 + 98 = 3105, then 3105 *
    // 31 - 1 = 96254.
    EXPECT_EQ(DataFrame::checksum(hex("61 62 FF")), 96254);
    // Wraps in 32 bits instead of overflowing.
    EXPECT_EQ(DataFrame::checksum(QByteArray(100, char(0x7F))), [] {
        // Unsigned arithmetic wraps by definition, while signed overflow would be undefined. The
        // conversion to qint32 comes last.
        quint32 h = 0;
        for (int i = 0; i < 100; ++i) {
            h = h * 31 + 0x7F;
        }
        return qint32(h);
    }());
}

// The lane forms must give the plain chain's value for every length around the block sizes
// (tails of every length, one block, two, many) and every start alignment.
TEST(DataFrame, ChecksumLanesEqualThePlainChain)
{
    // The reference value. Going through qint8 makes the sign extension the same on platforms
    // where char is unsigned.
    const auto plainChain = [](const char* data, qsizetype size) {
        quint32 h = 0;
        for (qsizetype i = 0; i < size; ++i) {
            h = h * 31u + quint32(qint32(qint8(data[i])));
        }
        return h;
    };
    // Long enough for the largest size at the largest offset: 69000 + 7 bytes.
    QByteArray bytes(70000, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a reported size and offset can be tried
    // again.
    QRandomGenerator random(31);
    for (char& byte : bytes) {
        byte = char(random.bounded(256));
    }
    QList<qsizetype> sizes;
    for (qsizetype size = 0; size <= 300; ++size) {
        sizes.append(size);
    }
    // Around one and two whole spans: rests shorter and longer than a vector, of both parities.
    for (qsizetype size = 1000; size <= 1100; ++size) {
        sizes.append(size);
    }
    for (qsizetype size = 2030; size <= 2090; ++size) {
        sizes.append(size);
    }
    sizes.append({ 4095, 65536, 65537, 69000 });
    for (const qsizetype size : sizes) {
        for (int offset = 0; offset < 8; ++offset) {
            const char* data = bytes.constData() + offset;
            const quint32 expected = plainChain(data, size);
            ASSERT_EQ(serialization_impl::checksumPortable(data, size), expected)
                << "size " << size << ", offset " << offset;
            // Calling the AVX2 form on a processor without it would crash, so it is compared only
            // where available.
            if (serialization_impl::hasAvx2()) {
                ASSERT_EQ(serialization_impl::checksumAvx2(data, size), expected)
                    << "size " << size << ", offset " << offset;
            }
            // This checks the public entry point. The array is a copy, so the offset no longer
            // decides its alignment; the direct calls above cover that.
            ASSERT_EQ(DataFrame::checksum(QByteArray(data, size)), qint32(expected));
        }
    }
    // All bytes 0xFF and 0x80: the sign extension in every lane.
    for (const char fill : { char(0xFF), char(0x80), char(0x7F) }) {
        // 4099 is 4096 + 3, so a short tail is left after the large blocks.
        const QByteArray same(4099, fill);
        EXPECT_EQ(DataFrame::checksum(same), qint32(plainChain(same.constData(), same.size())));
    }
}

TEST(DataFrame, WorkedExampleWireForm)
{
    const DataFrame frame(hex("61 62 FF"));
    EXPECT_FALSE(frame.isNull());
    EXPECT_EQ(frame.toByteArray(), hex(kWorkedFrame));
    QByteArray buffer = hex(kWorkedFrame);
    const DataFrame read = DataFrame::readFrom(&buffer, kLimit);
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.data(), hex("61 62 FF"));
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(DataFrame, NullAndEmptyFrames)
{
    const DataFrame null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.data().isEmpty());
    // A null frame and an empty one give the same 16 bytes, with length 0 and checksum 0. The
    // difference is lost on the wire: reading them back gives an empty frame that is not null.
    EXPECT_EQ(null.toByteArray(), QByteArray("QLNARDF:") + QByteArray(8, '\0'));
    EXPECT_EQ(null.toString(), QStringLiteral("DataFrame[Null]"));

    // Braces again keep this from being read as a function declaration.
    const DataFrame empty { QByteArray() };
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.toByteArray(), QByteArray("QLNARDF:") + QByteArray(8, '\0'));
    QByteArray buffer = empty.toByteArray();
    const DataFrame read = DataFrame::readFrom(&buffer, kLimit);
    EXPECT_FALSE(read.isNull());
    EXPECT_TRUE(read.data().isEmpty());
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(DataFrame, ToString)
{
    // The checksum is printed in hexadecimal without a prefix: for "abc" it is 3105 * 31 + 99 =
    // 96354, which is 0x17862. A negative one keeps its minus sign.
    EXPECT_EQ(DataFrame(QByteArray("abc")).toString(),
        QStringLiteral("DataFrame[m_data.length()=3, checksum(m_data)=17862]"));
    EXPECT_EQ(DataFrame(hex("FF")).toString(),
        QStringLiteral("DataFrame[m_data.length()=1, checksum(m_data)=-1]"));
}

TEST(DataFrame, IncompleteFramesWaitForMoreBytes)
{
    test_support::LogCapture capture;
    const QByteArray frame = hex(kWorkedFrame);
    // The cuts fall at the edges of the layout: nothing, part of the signature, the whole
    // signature, one byte short of the header, the header alone, and one byte short of the data.
    // None may be consumed or logged, since the rest can still arrive.
    for (int cut : { 0, 1, 8, 15, 16, 18 }) {
        QByteArray buffer = frame.left(cut);
        EXPECT_TRUE(DataFrame::readFrom(&buffer, kLimit).isNull()) << cut;
        EXPECT_EQ(buffer, frame.left(cut)) << cut;
    }
    EXPECT_TRUE(capture.texts().isEmpty());
}

TEST(DataFrame, FrameFollowedByPartOfTheNext)
{
    const QByteArray frame = hex(kWorkedFrame);
    QByteArray buffer = frame + frame.left(5);
    EXPECT_EQ(DataFrame::readFrom(&buffer, kLimit).data(), hex("61 62 FF"));
    EXPECT_EQ(buffer, frame.left(5));
    EXPECT_TRUE(DataFrame::readFrom(&buffer, kLimit).isNull());
    EXPECT_EQ(buffer, frame.left(5));
}

TEST(DataFrame, NoMagicConsumesNothing)
{
    test_support::LogCapture capture;
    // Without a signature the bytes are kept, however many there are; readFrom() does not trim
    // them itself.
    QByteArray buffer(10000, 'x');
    EXPECT_TRUE(DataFrame::readFrom(&buffer, kLimit).isNull());
    EXPECT_EQ(buffer, QByteArray(10000, 'x'));
    EXPECT_TRUE(capture.texts().isEmpty());
}

TEST(DataFrame, NoiseBeforeTheMagicIsDroppedAndLogged)
{
    test_support::LogCapture capture;
    QByteArray buffer = QByteArray("xyz") + hex(kWorkedFrame);
    const DataFrame read = DataFrame::readFrom(&buffer, kLimit);
    EXPECT_EQ(read.data(), hex("61 62 FF"));
    EXPECT_TRUE(buffer.isEmpty());
    // The doubled spaces are part of the expected text. The index 3 is the length of "xyz".
    EXPECT_EQ(capture.texts(QtCriticalMsg),
        QStringList {
            QStringLiteral("Data frame signature  QLNARDF:  found at index 3  while "
                           "expected at zero index. All previous data will be ignored.") });
    EXPECT_EQ(capture.texts().size(), 1);
}

TEST(DataFrame, NegativeLengthDropsOnlyTheMagic)
{
    test_support::LogCapture capture;
    const QByteArray good = hex(kWorkedFrame);
    QByteArray buffer = header(-1, 0) + good;
    // A single call gets past the bad header and returns the good frame. A negative length gives
    // no distance to skip, so only the signature is dropped and the search goes on from there.
    const DataFrame read = DataFrame::readFrom(&buffer, kLimit);
    EXPECT_EQ(read.data(), hex("61 62 FF"));
    EXPECT_TRUE(buffer.isEmpty());
    // The 8 bytes of length and checksum left behind are noise before the next magic.
    EXPECT_EQ(capture.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("Invalid dataLength:  -1"),
            QStringLiteral("Data frame signature  QLNARDF:  found at index 8  while expected at "
                           "zero index. All previous data will be ignored.") }));
}

TEST(DataFrame, LengthLimitIsInclusive)
{
    test_support::LogCapture capture;
    const QByteArray data(kLimit, 'a');
    QByteArray buffer = DataFrame(data).toByteArray();
    const DataFrame read = DataFrame::readFrom(&buffer, kLimit);
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.data().size(), kLimit);
    EXPECT_TRUE(capture.texts().isEmpty());

    // One byte over the limit is refused from the header alone, without waiting for data. The 8
    // bytes of length and checksum stay in the buffer.
    buffer = header(kLimit + 1, 0);
    EXPECT_TRUE(DataFrame::readFrom(&buffer, kLimit).isNull());
    EXPECT_EQ(buffer, header(kLimit + 1, 0).mid(8));
    EXPECT_EQ(capture.texts(QtCriticalMsg),
        QStringList { QStringLiteral("Invalid dataLength:  8388609") });
}

TEST(DataFrame, WrongChecksumConsumesTheFrame)
{
    test_support::LogCapture capture;
    const QByteArray good = hex(kWorkedFrame);
    QByteArray buffer = header(3, 12) + hex("61 62 FF") + good;
    // Here the length is valid, so the whole 19-byte frame is removed, but the call returns null
    // although a good frame follows. A null result therefore does not mean the buffer holds
    // nothing more; compare the size before and after to tell.
    EXPECT_TRUE(DataFrame::readFrom(&buffer, kLimit).isNull());
    EXPECT_EQ(buffer, good);
    EXPECT_EQ(capture.texts(QtCriticalMsg),
        QStringList { QStringLiteral("Wrong checksum:  96254 , while 12 expected") });
    EXPECT_EQ(DataFrame::readFrom(&buffer, kLimit).data(), hex("61 62 FF"));
}

TEST(DataFrame, ManyFramesFromOneBuffer)
{
    QByteArray buffer;
    for (int i = 0; i < 100; ++i) {
        buffer += DataFrame(QByteArray::number(i)).toByteArray();
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(DataFrame::readFrom(&buffer, kLimit).data(), QByteArray::number(i));
    }
    EXPECT_TRUE(buffer.isEmpty());
    // An empty buffer is a normal case and gives a null frame.
    EXPECT_TRUE(DataFrame::readFrom(&buffer, kLimit).isNull());
}

TEST(DataFrame, BufferSharedWithACopyIsConsumedWithoutTouchingTheCopy)
{
    const QByteArray kept = hex(kWorkedFrame);
    // Both arrays share one storage at this point, so consuming the buffer has to leave those
    // bytes as they are.
    QByteArray buffer = kept;
    EXPECT_EQ(DataFrame::readFrom(&buffer, kLimit).data(), hex("61 62 FF"));
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(kept, hex(kWorkedFrame));
}
