/*
 * Holds ArgMapWriter and ArgMapView to the behaviour of ArgMap. Equal values go into a writer and
 * a map, whose bytes must match. For reading, the same bytes, valid or malformed, go to both
 * decoders, which must agree on acceptance and then on the answer for a range of keys. A
 * deliberate change to ArgMap's format or rules therefore has to be made in the writer and the
 * view as well.
 */
#include "serialization/src/ArgMap.h"
#include "serialization/src/ArgMapView.h"
#include "serialization/src/ArgMapWriter.h"

#include "test_support/src/Hex.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

using test_support::hex;

// The writer and the view stand in for ArgMap on the per-message path, so ArgMap is the
// reference for every byte and every answer.

TEST(ArgMapWriter, GivesTheBytesOfAnArgMapWithTheSameValues)
{
    const QByteArray payload("\x00\x01\xff", 3);
    // The last number has eight different bytes, so a wrong byte order cannot go unnoticed.
    const QList<qint64> ids { 1, -2, Q_INT64_C(0x0102030405060708) };

    // Keys are appended in ascending order because ArgMap writes its pairs that way, and the byte
    // comparison depends on it.
    ArgMapWriter writer(4);
    writer.appendInt8(-300, -8);
    writer.appendByteArray(-1, QByteArray());
    writer.appendInt64(0, Q_INT64_C(-0x0102030405060708));
    writer.appendInt64List(2, {});
    writer.appendByteArray(7, payload);
    writer.appendInt64List(8, ids);
    writer.appendInt8(32767, 127);

    ArgMap map;
    map.insertInt8(-300, -8);
    map.insertByteArray(-1, QByteArray());
    map.insertInt64(0, Q_INT64_C(-0x0102030405060708));
    map.insertInt64List(2, {});
    map.insertByteArray(7, payload);
    map.insertInt64List(8, ids);
    map.insertInt8(32767, 127);

    EXPECT_EQ(writer.data(), map.toByteArray());
    EXPECT_TRUE(ArgMapWriter().data().isEmpty());
    // One Int8 pair spelled out: key 5, then a ByteArray of the value element Int8 -1.
    ArgMapWriter one;
    one.appendInt8(5, -1);
    EXPECT_EQ(one.data(), hex("04 05 00 18 02 00 00 00 02 FF"));
}

struct ViewCase
{
    const char* name;
    QByteArray bytes;
};

// Writes entries exactly as given, without sorting or dropping duplicates, so a case can describe
// bytes that ArgMap would not produce. Values are raw bytes and may be empty or malformed. Keys
// are always Int16; cases with another key type are spliced together by hand.
QByteArray pairs(std::initializer_list<std::pair<qint16, QByteArray>> entries)
{
    ArgList list;
    for (const auto& [key, value] : entries) {
        list.appendInt16(key);
        list.appendByteArray(value);
    }
    return list.data();
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
QByteArray element(void (*fill)(ArgList*))
{
    ArgList list;
    fill(&list);
    return list.data();
}

class ArgMapViewTest : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P(ArgMapViewTest, AnswersAsAnArgMapDecodedFromTheSameBytes)
{
    const QByteArray& bytes = GetParam().bytes;
    ArgMap map;
    const bool isMap = ArgMap::fromByteArray(bytes, &map);
    ArgMapView view;
    // Both must accept or both must refuse. After a refusal the map is still empty and answers
    // with defaults, so the loop also requires a failed view to expose no pairs that it read
    // before the error.
    ASSERT_EQ(view.parse(bytes), isMap);
    // The range covers the keys used in the cases plus -1 and 4, which none of them uses. The
    // defaults differ from the stored values, so a default cannot pass for a found value.
    for (qint16 key = -2; key <= 4; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(view.getInt8(key, 42), map.getInt8(key, 42));
        EXPECT_EQ(view.getInt64(key, 42), map.getInt64(key, 42));
        EXPECT_EQ(view.getByteArray(key, "d"), map.getByteArray(key, "d"));
        EXPECT_EQ(view.getInt64List(key, { 42 }), map.getInt64List(key, { 42 }));
    }
}

const QByteArray kInt8 = element([](ArgList* l) { l->appendInt8(-5); });
const QByteArray kInt64 = element([](ArgList* l) { l->appendInt64(1234567890123); });
const QByteArray kBytes = element([](ArgList* l) { l->appendByteArray("abc"); });
const QByteArray kList = element([](ArgList* l) { l->appendInt64List(QList<qint64> { 3, 1 }); });
// Two elements in one value, which breaks the rule that a map value holds exactly one.
const QByteArray kTwo = element([](ArgList* l) {
    l->appendInt8(1);
    l->appendInt8(2);
});

// In the duplicate case key 1 ends as Int64, so getInt8 must give 42 and not fall back to the
// earlier -5. KeyNotInt16 uses mid(3) to drop the three-byte Int16 key of a good pair and puts a
// five-byte Int32 key in its place, leaving the value intact.
INSTANTIATE_TEST_SUITE_P(Cases, ArgMapViewTest,
    ::testing::Values(ViewCase { "Empty", QByteArray() },
        ViewCase {
            "EveryKind", pairs({ { -2, kInt8 }, { 0, kInt64 }, { 1, kBytes }, { 3, kList } }) },
        ViewCase { "KeysOutOfOrder", pairs({ { 3, kList }, { -2, kInt8 }, { 1, kBytes } }) },
        ViewCase { "LastDuplicateWinsEvenWhenMistyped",
            pairs({ { 1, kInt8 }, { 2, kBytes }, { 1, kInt64 }, { 2, kInt8 } }) },
        ViewCase { "MistypedValuesGiveDefaults", pairs({ { 0, kBytes }, { 1, kList } }) },
        ViewCase { "ValueOfTwoElements", pairs({ { 1, kInt8 }, { 2, kTwo } }) },
        ViewCase { "EmptyValue", pairs({ { 1, kInt8 }, { 2, QByteArray() } }) },
        ViewCase { "MalformedValue", pairs({ { 1, kInt8 }, { 2, QByteArray("\x08\x01", 2) } }) },
        ViewCase { "OddElementCount", pairs({ { 1, kInt8 } }) + hex("04 02 00") },
        ViewCase { "KeyNotInt16", hex("06 01 00 00 00") + pairs({ { 1, kInt8 } }).mid(3) },
        ViewCase { "ValueNotByteArray", hex("04 01 00 02 05") },
        ViewCase { "Truncated", pairs({ { 1, kInt64 } }).chopped(1) },
        ViewCase { "NotAList", QByteArray("\xff", 1) }),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// A view can be reused, and even a failed parse discards the earlier keys: key 1 gives -5 first
// and then the default 0.
TEST(ArgMapView, ParsingAgainForgetsTheKeysOfBefore)
{
    const QByteArray first = pairs({ { 1, kInt8 } });
    ArgMapView view;
    ASSERT_TRUE(view.parse(first));
    EXPECT_EQ(view.getInt8(1, 0), -5);
    EXPECT_FALSE(view.parse(QByteArray("\xff", 1)));
    EXPECT_EQ(view.getInt8(1, 0), 0);
}

} // namespace
