/*
 * Fixes the mapping between ArgType numbers and names, including numbers that are not tags.
 */
#include "serialization/src/ArgType.h"

#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

TEST(ArgType, NamesFollowTheTagTable)
{
    // A name's position is its tag number, so inserting a name in the middle would renumber those
    // behind it.
    const QStringList expected = { "Invalid", "Bool", "Int8", "UInt8", "Int16", "UInt16", "Int32",
        "UInt32", "Int64", "UInt64", "Float", "Double", "Int8List", "UInt8List", "Int16List",
        "UInt16List", "Int32List", "UInt32List", "Int64List", "UInt64List", "FloatList",
        "DoubleList", "ArgList", "BitArray", "ByteArray", "ByteArrayList", "String", "StringList",
        "Point", "PointF", "Size", "SizeF", "Line", "LineF", "Rect", "RectF" };
    const QList<ArgType> all = ArgType::all();
    // Stops here on a different count, since the loop indexes the expected names by the size of
    // the other list.
    ASSERT_EQ(all.size(), 36);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all.at(i).value(), i);
        EXPECT_EQ(all.at(i).name(), expected.at(i));
        EXPECT_EQ(ArgType::fromInt(i), all.at(i));
    }
    EXPECT_EQ(all.last().name(), QStringLiteral("RectF"));
}

TEST(ArgType, FromIntOutsideTheTagsGivesInvalid)
{
    // 36 is the first number past RectF at 35.
    for (const int value : { -1, 36, 127, 200, -128, 100000 }) {
        EXPECT_EQ(ArgType::fromInt(value), ArgType(ArgType::Invalid)) << value;
    }
}

TEST(ArgType, NameOfAStoredNumberOutsideTheTableIsTheSignedByte)
{
    // The cast goes round fromInt(), so the number is kept instead of becoming Invalid. 200 stored
    // in a signed byte is 200 - 256 = -56, and that is the name.
    EXPECT_EQ(ArgType(static_cast<ArgType::Value>(qint8(200))).name(), QStringLiteral("-56"));
    EXPECT_EQ(ArgType(static_cast<ArgType::Value>(36)).name(), QStringLiteral("36"));
    EXPECT_EQ(ArgType().name(), QStringLiteral("Invalid"));
}
