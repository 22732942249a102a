/*
 * Checks how ArgMap stores typed values under signed 16-bit keys and how it turns them into bytes
 * and back. The encoded map is itself an ArgList that alternates an Int16 key with a ByteArray,
 * and that ByteArray holds the bytes of a one-element ArgList carrying the value. Tests make such
 * bytes either from a map or by hand through pair(), decode them with fromByteArray and compare
 * maps or single values. Decoding replaces the target map on success and leaves it untouched on
 * failure.
 */
#include "serialization/src/ArgMap.h"

#include "test_support/src/Hex.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

using test_support::hex;

// Key 3 goes in before key -1, so the expected bytes and text can match only if output is ordered
// by key and not by insertion. Other tests use this map as a target that is not empty, to show
// what a decode or clear does to old contents.
ArgMap workedExample()
{
    ArgMap map;
    map.insertInt32(3, 5);
    map.insertBool(-1, true);
    return map;
}

// Numbers are little-endian: the second pair's value has the length 05 00 00 00, followed by the
// five bytes of the Int32 element.
const char* const kWorkedExampleBytes
    = "04 FF FF 18 02 00 00 00 01 01 04 03 00 18 05 00 00 00 06 05 00 00 00";

// The key comes as the hex of a whole element, so a test can supply one of the wrong type. It must
// still parse, since the result of decoding it is not checked here. The value may hold any number
// of elements. An encoded list has no header, so results of this function can be joined with + to
// form a longer map.
QByteArray pair(const char* keyElement, const ArgList& value)
{
    ArgList list;
    ArgList::fromByteArray(hex(keyElement), &list);
    list.appendByteArray(value.data());
    return list.data();
}

} // namespace

TEST(ArgMap, WorkedExample)
{
    const ArgMap map = workedExample();
    EXPECT_EQ(map.toByteArray(), hex(kWorkedExampleBytes));
    EXPECT_EQ(map.toString(), QStringLiteral("ArgMap[-1=ArgList[Bool:true], 3=ArgList[Int32:5]]"));
    ArgMap decoded;
    ASSERT_TRUE(ArgMap::fromByteArray(hex(kWorkedExampleBytes), &decoded));
    EXPECT_EQ(decoded, map);
    EXPECT_EQ(decoded.size(), 2);
}

// No getter converts between number types, even where the value would fit: the Int32 5 is not
// readable as Int64 or UInt32. The pointer form returns false and leaves the output as it was,
// hence the 99s. The form with a default returns it both for an absent key (4) and for a value of
// another type.
TEST(ArgMap, GettersAreStrictlyTyped)
{
    const ArgMap map = workedExample();
    qint32 v32 = 0;
    EXPECT_TRUE(map.getInt32(3, &v32));
    EXPECT_EQ(v32, 5);
    qint64 v64 = 99;
    EXPECT_FALSE(map.getInt64(3, &v64));
    EXPECT_EQ(v64, 99);
    quint32 u32 = 99;
    EXPECT_FALSE(map.getUInt32(3, &u32));
    EXPECT_EQ(u32, 99u);
    EXPECT_EQ(map.getInt32(4, 7), 7);
    EXPECT_TRUE(map.getBool(-1, false));
    EXPECT_EQ(map.getInt64(3, 0), 0);
    EXPECT_EQ(map.getString(3, QStringLiteral("d")), QStringLiteral("d"));
}

// A key holds one value whatever its type. After the string goes in, reading an Int32 gives the
// default 0, not the earlier 5.
TEST(ArgMap, InsertReplacesAnyKind)
{
    ArgMap map;
    map.insertInt32(3, 5);
    map.insertString(3, QStringLiteral("x"));
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.getInt32(3, 0), 0);
    EXPECT_EQ(map.getString(3, QString()), QStringLiteral("x"));
}

TEST(ArgMap, EveryKindRoundTrips)
{
    ArgList nested;
    nested.appendInt8(1);
    nested.appendString(QStringLiteral("n"));
    ArgMap map;
    map.insertBool(1, true);
    map.insertInt8(2, -8);
    map.insertUInt8(3, 8);
    map.insertInt16(4, -16);
    map.insertUInt16(5, 16);
    map.insertInt32(6, -32);
    map.insertUInt32(7, 32);
    map.insertInt64(8, -64);
    map.insertUInt64(9, 64);
    map.insertFloat(10, 1.5f);
    map.insertDouble(11, 2.5);
    map.insertInt8List(12, { -1 });
    map.insertUInt8List(13, { 1 });
    map.insertInt16List(14, { -1 });
    map.insertUInt16List(15, { 1 });
    map.insertInt32List(16, { -1 });
    map.insertUInt32List(17, { 1 });
    map.insertInt64List(18, { -1, 1 });
    map.insertUInt64List(19, { 1 });
    map.insertFloatList(20, { 0.5f });
    map.insertDoubleList(21, { 0.25 });
    map.insertArgList(22, nested);
    // The length is given because the data starts with a zero byte; without it QByteArray would
    // stop there and be empty.
    map.insertByteArray(24, QByteArray("\x00\x01", 2));
    map.insertString(26, QStringLiteral("text"));
    map.insertStringList(27, { QStringLiteral("a"), QStringLiteral("b") });
    map.insertPoint(28, QPoint(1, 2));
    map.insertSize(30, QSize(3, 4));
    // This is the lowest key a qint16 can hold.
    map.insertRect(-32768, QRect(5, 6, 7, 8));

    ArgMap decoded;
    ASSERT_TRUE(ArgMap::fromByteArray(map.toByteArray(), &decoded));
    // Comparing the maps covers the trip as a whole; the getters below then check each value
    // against a literal, independently of operator==.
    EXPECT_EQ(decoded, map);
    EXPECT_EQ(decoded.getBool(1, false), true);
    EXPECT_EQ(decoded.getInt8(2, 0), -8);
    EXPECT_EQ(decoded.getUInt8(3, 0), 8);
    EXPECT_EQ(decoded.getInt16(4, 0), -16);
    EXPECT_EQ(decoded.getUInt16(5, 0), 16);
    EXPECT_EQ(decoded.getInt32(6, 0), -32);
    EXPECT_EQ(decoded.getUInt32(7, 0), 32u);
    EXPECT_EQ(decoded.getInt64(8, 0), -64);
    EXPECT_EQ(decoded.getUInt64(9, 0), 64u);
    EXPECT_EQ(decoded.getFloat(10, 0), 1.5f);
    EXPECT_EQ(decoded.getDouble(11, 0), 2.5);
    EXPECT_EQ(decoded.getInt8List(12, {}), QList<qint8> { -1 });
    EXPECT_EQ(decoded.getUInt8List(13, {}), QList<quint8> { 1 });
    EXPECT_EQ(decoded.getInt16List(14, {}), QList<qint16> { -1 });
    EXPECT_EQ(decoded.getUInt16List(15, {}), QList<quint16> { 1 });
    EXPECT_EQ(decoded.getInt32List(16, {}), QList<qint32> { -1 });
    EXPECT_EQ(decoded.getUInt32List(17, {}), QList<quint32> { 1 });
    EXPECT_EQ(decoded.getInt64List(18, {}), (QList<qint64> { -1, 1 }));
    EXPECT_EQ(decoded.getUInt64List(19, {}), QList<quint64> { 1 });
    EXPECT_EQ(decoded.getFloatList(20, {}), QList<float> { 0.5f });
    EXPECT_EQ(decoded.getDoubleList(21, {}), QList<double> { 0.25 });
    EXPECT_EQ(decoded.getArgList(22, ArgList()), nested);
    EXPECT_EQ(decoded.getByteArray(24, {}), QByteArray("\x00\x01", 2));
    EXPECT_EQ(decoded.getString(26, {}), QStringLiteral("text"));
    EXPECT_EQ(decoded.getStringList(27, {}), (QStringList { "a", "b" }));
    EXPECT_EQ(decoded.getPoint(28, {}), QPoint(1, 2));
    EXPECT_EQ(decoded.getSize(30, {}), QSize(3, 4));
    EXPECT_EQ(decoded.getRect(-32768, {}), QRect(5, 6, 7, 8));

    // Starting with an entry in the list shows that the getter replaces the contents and does not
    // append to them.
    QStringList texts = { QStringLiteral("old") };
    EXPECT_TRUE(decoded.getStringList(27, &texts));
    EXPECT_EQ(texts, (QStringList { "a", "b" }));
}

// Reads the map's bytes as a plain ArgList to see the order on the wire. An unsigned comparison
// would put -7 last, as 65529.
TEST(ArgMap, KeysAreWrittenInAscendingSignedOrder)
{
    ArgMap map;
    map.insertBool(5, true);
    map.insertBool(-7, true);
    map.insertBool(0, true);
    ArgList pairs;
    ASSERT_TRUE(ArgList::fromByteArray(map.toByteArray(), &pairs));
    ASSERT_EQ(pairs.size(), 6);
    QList<qint16> keys;
    // Keys sit at the even positions 0, 2 and 4, each followed by its value.
    for (qint64 i = 0; i < pairs.size(); i += 2) {
        qint16 key = 0;
        ASSERT_TRUE(pairs.getInt16(i, &key));
        keys.append(key);
    }
    EXPECT_EQ(keys, (QList<qint16> { -7, 0, 5 }));
}

// An empty map is zero bytes long, so zero bytes are valid input and not an error. Decoding them
// into a filled map must empty it, which shows that decoding does not merge.
TEST(ArgMap, EmptyMap)
{
    EXPECT_TRUE(ArgMap().toByteArray().isEmpty());
    EXPECT_EQ(ArgMap().toString(), QStringLiteral("ArgMap[]"));
    ArgMap map = workedExample();
    ASSERT_TRUE(ArgMap::fromByteArray(QByteArray(), &map));
    EXPECT_EQ(map.size(), 0);
    EXPECT_EQ(map, ArgMap());
    map = workedExample();
    map.clear();
    EXPECT_EQ(map, ArgMap());
}

// Key 9 appears twice, with an Int32 and later a string, so the map has two entries and the string
// stays. Key 1 following key 9 is accepted: ascending order is a property of writing, not a
// condition for reading.
TEST(ArgMap, LastPairOfAKeyWinsAndOrderIsFree)
{
    ArgList first;
    first.appendInt32(1);
    ArgList second;
    second.appendString(QStringLiteral("two"));
    ArgList other;
    other.appendBool(true);
    const QByteArray bytes
        = pair("04 09 00", first) + pair("04 01 00", other) + pair("04 09 00", second);
    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(bytes, &map));
    EXPECT_EQ(map.size(), 2);
    EXPECT_EQ(map.getString(9, QString()), QStringLiteral("two"));
    EXPECT_TRUE(map.getBool(1, false));
}

// Decoding is all or nothing. The case with a good pair before a bad one matters most, because
// storing pairs directly while reading would leave key 1 behind in the map.
TEST(ArgMap, MalformedBytesLeaveTheMapAsItWas)
{
    ArgList one;
    one.appendInt32(1);
    ArgList two;
    two.appendInt32(1);
    two.appendInt32(2);
    ArgList nestedOne;
    nestedOne.appendArgList(one);

    // Int16 key, but the value is a bare string where a ByteArray has to be.
    ArgList valueNotByteArray;
    valueNotByteArray.appendInt16(1);
    valueNotByteArray.appendString(QStringLiteral("x"));

    const QList<std::pair<const char*, QByteArray>> cases = {
        { "not an argument list", hex("FF") },
        { "odd number of elements", hex("04 01 00") },
        { "key as UInt16", pair("05 01 00", one) },
        { "key as Int32", pair("06 01 00 00 00", one) },
        { "value not a ByteArray", valueNotByteArray.data() },
        { "value of zero elements", pair("04 01 00", ArgList()) },
        { "value of two elements", pair("04 01 00", two) },
        { "value bytes do not parse", hex("04 01 00 18 01 00 00 00 FF") },
        { "good pair then bad pair", pair("04 01 00", one) + pair("04 02 00", two) },
    };
    for (const auto& [name, bytes] : cases) {
        // A new map for each case keeps a partial change in one from affecting the next.
        ArgMap map = workedExample();
        EXPECT_FALSE(ArgMap::fromByteArray(bytes, &map)) << name;
        EXPECT_EQ(map, workedExample()) << name;
    }
    // A nested list of one element is a valid single value.
    ArgMap map;
    // The rule of exactly one element counts the outer level only.
    EXPECT_TRUE(ArgMap::fromByteArray(pair("04 01 00", nestedOne), &map));
    EXPECT_EQ(map.getArgList(1, ArgList()), one);
}

// The two elements are wrapped as one nested list, which keeps the value at a single element. That
// is why the text shows ArgList twice: the outer one is the wrapper.
TEST(ArgMap, ArgListValueKeepsItsElements)
{
    ArgList list;
    list.appendInt32(1);
    list.appendString(QStringLiteral("a"));
    ArgMap map;
    map.insertArgList(4, list);
    ArgList out;
    EXPECT_TRUE(map.getArgList(4, &out));
    EXPECT_EQ(out, list);
    EXPECT_EQ(map.toString(), QStringLiteral("ArgMap[4=ArgList[ArgList[Int32:1, String[a]]]]"));
}

TEST(ArgMap, EqualityComparesKeysAndValues)
{
    ArgMap a = workedExample();
    ArgMap b = workedExample();
    EXPECT_EQ(a, b);
    b.insertInt32(3, 6);
    EXPECT_NE(a, b);
    // Storing the same number 5 as Int64 makes the maps unequal, so the type is part of the
    // comparison. The last check shows that inserting into the copy did not alter the map it came
    // from.
    ArgMap c = a;
    c.insertInt64(3, 5);
    EXPECT_NE(a, c);
    EXPECT_EQ(a, workedExample());
}
