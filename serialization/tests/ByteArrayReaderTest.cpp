/*
 * Reads fixed-width little-endian numbers and byte runs from a QByteArray through a moving
 * position. The reader keeps a pointer to the array, so the array has to outlive it, and later
 * changes to it are seen. Reads come in two forms: one reports success and fills an output, the
 * other returns the value, or zero when too few bytes are left. A refused read moves nothing and
 * writes nothing.
 */
#include "serialization/src/ByteArrayReader.h"

#include "test_support/src/Hex.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <limits>

using test_support::hex;

TEST(ByteArrayReader, ReadsLittleEndianFieldsInSequence)
{
    // Split as 34 12, then 78 56 00 00, then FF: the low byte comes first, giving 0x1234 and
    // 0x5678, and the lone FF is -1 as a signed byte.
    const QByteArray bytes = hex("34 12 78 56 00 00 FF");
    ByteArrayReader reader(&bytes);
    EXPECT_EQ(reader.readUInt16(), 0x1234);
    EXPECT_EQ(reader.readInt32(), 0x5678);
    EXPECT_EQ(reader.readInt8(), -1);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.bytesLeft(), 0);
}

TEST(ByteArrayReader, ShortReadChangesNothing)
{
    const QByteArray bytes = hex("01 02 03");
    ByteArrayReader reader(&bytes);
    // A start value other than 0 shows whether the failed read wrote to its output.
    qint32 v = 42;
    EXPECT_FALSE(reader.readInt32(&v));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(reader.pos(), 0);
    EXPECT_EQ(reader.readInt32(), 0);
    EXPECT_EQ(reader.bytesLeft(), 3);
    double d = 1.0;
    EXPECT_FALSE(reader.readDouble(&d));
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(reader.readDouble(), 0.0);
    EXPECT_TRUE(reader.isNextDataAvailable(3));
    EXPECT_FALSE(reader.isNextDataAvailable(4));
    EXPECT_FALSE(reader.isNextDataAvailable(std::numeric_limits<qint64>::max()));
}

TEST(ByteArrayReader, EveryWidth)
{
    // Widths 1, 2, 4 and 8 come first, so the position after them is 15. Then 00 00 C0 3F is the
    // float 1.5, the eight bytes ending in D0 BF are the double -0.25, and a single 80 puts the
    // last quint64 at an odd offset.
    const QByteArray bytes = hex("FF FE FF FE FF FF FF FE FF FF FF FF FF FF FF 00 00 C0 3F"
                                 "00 00 00 00 00 00 D0 BF 80 FF FF FF FF FF FF FF FF");
    ByteArrayReader reader(&bytes);
    quint8 u8 = 0;
    EXPECT_TRUE(reader.readUInt8(&u8));
    EXPECT_EQ(u8, 255);
    qint16 i16 = 0;
    EXPECT_TRUE(reader.readInt16(&i16));
    EXPECT_EQ(i16, -2);
    quint32 u32 = 0;
    EXPECT_TRUE(reader.readUInt32(&u32));
    EXPECT_EQ(u32, 0xFFFFFFFEu);
    qint64 i64 = 0;
    EXPECT_TRUE(reader.readInt64(&i64));
    EXPECT_EQ(i64, -2);
    EXPECT_EQ(reader.pos(), 15);
    EXPECT_EQ(reader.readFloat(), 1.5f);
    EXPECT_EQ(reader.readDouble(), -0.25);
    EXPECT_EQ(reader.readUInt8(), 0x80);
    EXPECT_EQ(reader.readUInt64(), std::numeric_limits<quint64>::max());
    EXPECT_TRUE(reader.atEnd());
}

TEST(ByteArrayReader, Seek)
{
    const QByteArray bytes = hex("01 02 03 04");
    ByteArrayReader reader(&bytes);
    // The end itself is a valid position; one past it is not, and a refused seek leaves the
    // position at 4.
    EXPECT_TRUE(reader.seek(4));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.seek(5));
    EXPECT_FALSE(reader.seek(-1));
    EXPECT_EQ(reader.pos(), 4);
    EXPECT_TRUE(reader.seek(1));
    EXPECT_EQ(reader.readUInt8(), 2);
}

TEST(ByteArrayReader, ByteRuns)
{
    const QByteArray bytes = hex("61 62 63");
    ByteArrayReader reader(&bytes);
    QByteArray out = "old";
    EXPECT_FALSE(reader.readByteArray(4, &out));
    // A negative length is refused here, unlike the -1 that readInt64List() accepts.
    EXPECT_FALSE(reader.readByteArray(-1, &out));
    EXPECT_EQ(out, QByteArray("old"));
    EXPECT_TRUE(reader.readByteArray(2, &out));
    EXPECT_EQ(out, QByteArray("ab"));
    EXPECT_EQ(reader.readRemaining(), QByteArray("c"));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(reader.readRemaining().isEmpty());
    // Zero bytes can be read even at the end. It counts as success, so the output is cleared.
    EXPECT_TRUE(reader.readByteArray(0, &out));
    EXPECT_TRUE(out.isEmpty());
}

TEST(ByteArrayReader, Int64Runs)
{
    // 20 bytes hold two whole values and 4 bytes over. Only the lowest byte of the second is FF,
    // so it is 255 and not -1.
    QByteArray bytes(20, '\0');
    bytes[0] = 1;
    bytes[8] = char(0xFF);
    ByteArrayReader reader(&bytes);
    QList<qint64> list = { 9 };
    // Three values need 24 bytes, more than the 20 there are.
    EXPECT_FALSE(reader.readInt64List(&list, 3));
    EXPECT_FALSE(reader.readInt64List(&list, -2));
    EXPECT_EQ(list, QList<qint64> { 9 });
    EXPECT_TRUE(reader.readInt64List(&list, 0));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(reader.pos(), 0);
    // A count of -1 takes as many whole values as fit: 20 / 8 = 2. The 4 spare bytes stay unread.
    EXPECT_TRUE(reader.readInt64List(&list, -1));
    EXPECT_EQ(list, (QList<qint64> { 1, 255 }));
    EXPECT_EQ(reader.pos(), 16);
    EXPECT_EQ(reader.bytesLeft(), 4);
    EXPECT_TRUE(reader.readInt64List(1).isEmpty());
    EXPECT_EQ(reader.pos(), 16);
}

TEST(ByteArrayReader, SeesTheCurrentSizeOfItsArray)
{
    QByteArray bytes = hex("01");
    ByteArrayReader reader(&bytes);
    EXPECT_EQ(reader.readUInt8(), 1);
    EXPECT_TRUE(reader.atEnd());
    bytes.append(char(2));
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.readUInt8(), 2);
    // The position is 2 while the array is now empty. The bytes left are reported as 0, not as -2.
    bytes.clear();
    EXPECT_EQ(reader.bytesLeft(), 0);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(reader.readRemaining().isEmpty());
}
