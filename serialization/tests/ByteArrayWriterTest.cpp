/*
 * Appends numbers in little-endian order and plain bytes to a growing array, then reads them back
 * with ByteArrayReader.
 */
#include "serialization/src/ByteArrayWriter.h"

#include "serialization/src/ByteArrayReader.h"
#include "test_support/src/Hex.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using test_support::hex;

TEST(ByteArrayWriter, WorkedExample)
{
    ByteArrayWriter writer;
    EXPECT_TRUE(writer.data().isEmpty());
    // 0x7F00 becomes 00 7F and -2 becomes FE FF FF FF. The byte array follows as it is, with no
    // length in front, so a reader must know its size.
    writer.writeUInt16(0x7F00);
    writer.writeInt32(-2);
    writer.writeByteArray(hex("61 62"));
    EXPECT_EQ(writer.data(), hex("00 7F FE FF FF FF 61 62"));
    // takeData() hands the bytes over and leaves the writer empty.
    EXPECT_EQ(writer.takeData(), hex("00 7F FE FF FF FF 61 62"));
    EXPECT_TRUE(writer.data().isEmpty());
}

TEST(ByteArrayWriter, Int64Runs)
{
    ByteArrayWriter writer;
    writer.writeInt64List({});
    EXPECT_TRUE(writer.data().isEmpty());
    // No count is written either: two values make exactly 16 bytes, and an empty list makes none.
    writer.writeInt64List({ 1, -1 });
    EXPECT_EQ(writer.data(), hex("01 00 00 00 00 00 00 00 FF FF FF FF FF FF FF FF"));
}

TEST(ByteArrayWriter, RawData)
{
    ByteArrayWriter writer;
    writer.writeRawData("abc", 2);
    // A length of -1 means up to the terminating zero. A null pointer then adds nothing.
    writer.writeRawData("xyz", -1);
    writer.writeRawData(nullptr, -1);
    writer.writeRawData("q", 0);
    EXPECT_EQ(writer.data(), QByteArray("abxyz"));
}

TEST(ByteArrayWriter, RoundTripsThroughTheReader)
{
    ByteArrayWriter writer;
    writer.writeInt8(-1);
    // The unsigned values lie above the signed maximum of their width (200 > 127, 60000 > 32767),
    // so a mix-up of signs would come back negative. 1.5 and -0.25 are exact in binary and can be
    // compared with ==.
    writer.writeUInt8(200);
    writer.writeInt16(-300);
    writer.writeUInt16(60000);
    writer.writeInt32(-70000);
    writer.writeUInt32(4000000000u);
    writer.writeInt64(-5000000000LL);
    writer.writeUInt64(10000000000000000000ULL);
    writer.writeFloat(1.5f);
    writer.writeDouble(-0.25);
    EXPECT_EQ(writer.data().size(), 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8);
    // A named copy, because the reader keeps only a pointer to it.
    const QByteArray bytes = writer.data();
    ByteArrayReader reader(&bytes);
    EXPECT_EQ(reader.readInt8(), -1);
    EXPECT_EQ(reader.readUInt8(), 200);
    EXPECT_EQ(reader.readInt16(), -300);
    EXPECT_EQ(reader.readUInt16(), 60000);
    EXPECT_EQ(reader.readInt32(), -70000);
    EXPECT_EQ(reader.readUInt32(), 4000000000u);
    EXPECT_EQ(reader.readInt64(), -5000000000LL);
    EXPECT_EQ(reader.readUInt64(), 10000000000000000000ULL);
    EXPECT_EQ(reader.readFloat(), 1.5f);
    EXPECT_EQ(reader.readDouble(), -0.25);
    EXPECT_TRUE(reader.atEnd());
}
