/*
 * Pins the exact text an ArgList prints in its full, masked and bounded forms. Literal strings fix
 * the text of single elements and of short lists, through the list itself and through the helper
 * behind it. The bounded checks on long lists use the result of toString() as their reference, so
 * they say little unless the literal checks pass too. Changing a separator, a bracket, a type name
 * or the cut mark breaks expectations here.
 */
#include "serialization/src/ArgList.h"
#include "serialization/src/impl/ArgListToStringHelper.h"

#include "test_support/src/Printers.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <functional>

using serialization_impl::ArgListToStringHelper;

namespace {

// Counting up from 1 makes each value equal to its position, so the printed text shows which
// positions a cut kept. With n of 0 the loop does not run and the list is empty.
QList<qint32> oneTo(int n)
{
    QList<qint32> values;
    for (int i = 1; i <= n; ++i) {
        values.append(i);
    }
    return values;
}

} // namespace

TEST(ArgListToString, WorkedExamples)
{
    ArgList list;
    list.appendBool(true);
    list.appendInt32(5);
    list.appendString(QStringLiteral("abc"));
    EXPECT_EQ(list.toString(), QStringLiteral("ArgList[Bool:true, Int32:5, String[abc]]"));

    // A nested list prints with its own name and brackets inside the outer ones. QRect(10, 20, 30,
    // 40) is x, y, width and height, and the text joins the last two as 30x40.
    ArgList nested;
    nested.appendUInt8(7);
    ArgList outer;
    outer.appendArgList(nested);
    outer.appendRect(QRect(10, 20, 30, 40));
    EXPECT_EQ(outer.toString(), QStringLiteral("ArgList[ArgList[UInt8:7], Rect[10, 20, 30x40]]"));
}

// One row of the table below. The name becomes part of the test's name, so it has to be unique in
// the suite and hold only letters, digits or underscores.
struct TextCase
{
    const char* name;
    // Fills the empty list handed to it, in place. A row that appends nothing tests the empty
    // list.
    std::function<void(ArgList*)> append;
    const char* text;
};

class ArgListElementText : public testing::TestWithParam<TextCase>
{
};

// Each row gets a fresh list, so the expected text is one element, or none, between the outer
// brackets.
TEST_P(ArgListElementText, PrintsAsExpected)
{
    ArgList list;
    GetParam().append(&list);
    EXPECT_EQ(list.toString(), QString::fromUtf8(GetParam().text));
}

// Integer rows sit at or near the limits of their types, and 8-bit values must print as numbers,
// not characters. The smallest Int64 is written as a subtraction because 9223372036854775808 does
// not fit a signed literal. Floating values keep six significant digits: 0.1f widened to double is
// about 0.100000001, yet prints 0.1, and 1234567.0 becomes 1.23457e+06. Strings go out without
// quotes or escapes, so a bracket or comma inside one looks like structure and the text cannot be
// parsed back reliably.
INSTANTIATE_TEST_SUITE_P(Kinds, ArgListElementText,
    testing::Values(TextCase { "Empty", [](ArgList*) {}, "ArgList[]" },
        TextCase {
            "EmptyNested", [](ArgList* l) { l->appendArgList(ArgList()); }, "ArgList[ArgList[]]" },
        TextCase { "BoolFalse", [](ArgList* l) { l->appendBool(false); }, "ArgList[Bool:false]" },
        TextCase { "Int8", [](ArgList* l) { l->appendInt8(-128); }, "ArgList[Int8:-128]" },
        TextCase { "UInt8", [](ArgList* l) { l->appendUInt8(255); }, "ArgList[UInt8:255]" },
        TextCase { "Int16", [](ArgList* l) { l->appendInt16(-2); }, "ArgList[Int16:-2]" },
        TextCase { "UInt16", [](ArgList* l) { l->appendUInt16(65535); }, "ArgList[UInt16:65535]" },
        TextCase { "UInt32", [](ArgList* l) { l->appendUInt32(4294967295u); },
            "ArgList[UInt32:4294967295]" },
        TextCase { "Int64", [](ArgList* l) { l->appendInt64(-9223372036854775807LL - 1); },
            "ArgList[Int64:-9223372036854775808]" },
        TextCase { "UInt64", [](ArgList* l) { l->appendUInt64(18446744073709551615ULL); },
            "ArgList[UInt64:18446744073709551615]" },
        TextCase { "Float", [](ArgList* l) { l->appendFloat(1.5f); }, "ArgList[Float:1.5]" },
        TextCase { "FloatWidened", [](ArgList* l) { l->appendFloat(0.1f); }, "ArgList[Float:0.1]" },
        TextCase { "Double", [](ArgList* l) { l->appendDouble(0.1); }, "ArgList[Double:0.1]" },
        TextCase { "DoubleSixDigits", [](ArgList* l) { l->appendDouble(1234567.0); },
            "ArgList[Double:1.23457e+06]" },
        TextCase {
            "EmptyString", [](ArgList* l) { l->appendString(QString()); }, "ArgList[String[]]" },
        TextCase { "StringUnchanged",
            [](ArgList* l) { l->appendString(QStringLiteral("a, b] \"c\"")); },
            "ArgList[String[a, b] \"c\"]]" },
        TextCase { "EmptyStringList", [](ArgList* l) { l->appendStringList({}); },
            "ArgList[StringList[]]" },
        TextCase { "StringList",
            [](ArgList* l) {
                // A StringList prints no element count in this form, unlike the numeric lists and
                // byte arrays, which put it in parentheses before the bracket.
                l->appendStringList({ QStringLiteral("a"), QStringLiteral("b") });
            },
            "ArgList[StringList[a, b]]" },
        TextCase { "EmptyByteArray", [](ArgList* l) { l->appendByteArray(QByteArray()); },
            "ArgList[ByteArray(0)[]]" },
        TextCase { "ByteArraySigned",
            [](ArgList* l) { l->appendByteArray(QByteArray::fromHex("4142FF")); },
            "ArgList[ByteArray(3)[65, 66, -1]]" },
        TextCase { "ByteArrayCut", [](ArgList* l) { l->appendByteArray(QByteArray(12, '\0')); },
            "ArgList[ByteArray(12)[0, 0, 0 .. 0, 0, 0]]" },
        TextCase { "Int16List",
            [](ArgList* l) {
                l->appendInt16List({ 1, -2, 3 });
            },
            "ArgList[Int16List(3)[1, -2, 3]]" },
        TextCase { "EmptyInt32List", [](ArgList* l) { l->appendInt32List({}); },
            "ArgList[Int32List(0)[]]" },
        TextCase { "Int32ListCut", [](ArgList* l) { l->appendInt32List(oneTo(10)); },
            "ArgList[Int32List(10)[1, 2, 3 .. 8, 9, 10]]" },
        TextCase { "UInt8List", [](ArgList* l) { l->appendUInt8List({ 255 }); },
            "ArgList[UInt8List(1)[255]]" },
        TextCase {
            "Int8List", [](ArgList* l) { l->appendInt8List({ -1 }); }, "ArgList[Int8List(1)[-1]]" },
        TextCase { "UInt64List",
            [](ArgList* l) { l->appendUInt64List({ 18446744073709551615ULL }); },
            "ArgList[UInt64List(1)[18446744073709551615]]" },
        TextCase { "FloatList",
            [](ArgList* l) {
                l->appendFloatList({ 1.5f, 0.1f });
            },
            "ArgList[FloatList(2)[1.5, 0.1]]" },
        TextCase { "DoubleList", [](ArgList* l) { l->appendDoubleList({ 0.1 }); },
            "ArgList[DoubleList(1)[0.1]]" },
        TextCase {
            "Point", [](ArgList* l) { l->appendPoint(QPoint(1, -2)); }, "ArgList[Point[1, -2]]" },
        TextCase { "Size", [](ArgList* l) { l->appendSize(QSize(3, 4)); }, "ArgList[Size[3, 4]]" },
        TextCase { "Rect", [](ArgList* l) { l->appendRect(QRect(QPoint(-1, 0), QPoint(1, 0))); },
            "ArgList[Rect[-1, 0, 3x1]]" }),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Fixes both sides of the threshold. Seven values print whole; with eight, the first three and
// last three remain and " .. " stands for 4 and 5. The number in parentheses is still the full
// count.
TEST(ArgListToStringHelper, CutsListsOfEightOrMore)
{
    EXPECT_EQ(ArgListToStringHelper::toStringInt32List(oneTo(7)),
        QStringLiteral("Int32List(7)[1, 2, 3, 4, 5, 6, 7]"));
    EXPECT_EQ(ArgListToStringHelper::toStringInt32List(oneTo(8)),
        QStringLiteral("Int32List(8)[1, 2, 3 .. 6, 7, 8]"));
    EXPECT_EQ(
        ArgListToStringHelper::toStringInt64List({ -1, 0 }), QStringLiteral("Int64List(2)[-1, 0]"));
    EXPECT_EQ(ArgListToStringHelper::toStringUInt16List({ 65535 }),
        QStringLiteral("UInt16List(1)[65535]"));
    EXPECT_EQ(ArgListToStringHelper::toStringUInt32List({}), QStringLiteral("UInt32List(0)[]"));
    // Byte arrays share the threshold of the integer lists, with the count in bytes.
    EXPECT_EQ(ArgListToStringHelper::toStringByteArray(QByteArray::fromHex("0102030405060708")),
        QStringLiteral("ByteArray(8)[1, 2, 3 .. 6, 7, 8]"));
    EXPECT_EQ(ArgListToStringHelper::toStringByteArray(QByteArray::fromHex("01020304050607")),
        QStringLiteral("ByteArray(7)[1, 2, 3, 4, 5, 6, 7]"));
}

// The argument names element positions, not values or types. Position 0 is left out of it, so that
// string stays readable while positions 1 to 6 are reduced. Positions 99 and -1 match no element
// and have no effect.
TEST(ArgListToString, MaskedFormShowsOnlyTypeAndSize)
{
    // An Int32 is encoded as a type byte and four value bytes, so this list masks to ArgList(5): a
    // nested list reports its encoded bytes, not its one element. Lists of strings or numbers
    // report their element count instead, and the Int64 its eight bytes.
    ArgList inner;
    inner.appendInt32(1);
    ArgList list;
    list.appendString(QStringLiteral("alice"));
    list.appendString(QStringLiteral("password"));
    list.appendByteArray(QByteArray(32, 'k'));
    list.appendInt64(123456789);
    list.appendStringList({ QStringLiteral("a"), QStringLiteral("b") });
    list.appendInt64List(QList<qint64> { 1, 2, 3 });
    list.appendArgList(inner);
    EXPECT_EQ(list.toStringMasked({ 1, 2, 3, 4, 5, 6, 99, -1 }),
        QStringLiteral("ArgList[String[alice], String(8), ByteArray(32), Int64(8), StringList(2), "
                       "Int64List(3), ArgList(5)]"));
    // With no positions to mask, the masked form must equal the full one.
    EXPECT_EQ(list.toStringMasked({}), list.toString());
}

namespace {

/// Lists whose text is long in each of the ways a peer can make it long.
QList<std::pair<const char*, ArgList>> longLists()
{
    QList<std::pair<const char*, ArgList>> lists;
    {
        ArgList list;
        // A short element comes first, so the cut falls inside the second element and not at the
        // start of the text.
        list.appendInt32(7);
        list.appendString(QString(9000, QLatin1Char('x')));
        lists.append({ "a long text", list });
    }
    {
        // Three-byte UTF-8 units: the prefix is decoded from its own bytes only.
        ArgList list;
        // The 5000 characters take 15000 bytes in UTF-8, while the bound counts characters. Mixing
        // the two units would cut this text in the wrong place.
        list.appendString(QString(5000, QChar(0x20AC)));
        lists.append({ "a long text of wide characters", list });
    }
    {
        ArgList list;
        // No single entry is long here; the cut comes from their number, at six characters for
        // each "name" with its separator.
        list.appendStringList(QList<QString>(3000, QStringLiteral("name")));
        lists.append({ "many texts", list });
    }
    {
        ArgList list;
        // Here the outer list itself is long: an element takes at least nine characters with its
        // separator, so the text passes 18000.
        for (int i = 0; i < 2000; ++i) {
            list.appendInt64(i);
        }
        lists.append({ "many elements", list });
    }
    {
        ArgList inner;
        // The cut lands inside the inner list, so its closing bracket, the outer one and the Int8
        // after it are all lost from the bounded text.
        inner.appendString(QString(6000, QLatin1Char('y')));
        ArgList list;
        list.appendBool(false);
        list.appendArgList(inner);
        list.appendInt8(1);
        lists.append({ "a long nested list", list });
    }
    return lists;
}

} // namespace

TEST(ArgListToString, BoundedFormIsTheFullTextOrItsBeginningCut)
{
    for (const auto& [name, list] : longLists()) {
        SCOPED_TRACE(name);
        const QString full = list.toString();
        // Stops the test if a list is too short to be cut, because the expectations below would
        // then not apply.
        ASSERT_GT(full.size(), 4096);
        const QString bounded = list.toStringBounded();
        EXPECT_EQ(bounded.size(), 4096);
        // The three dots count towards the bound: 4093 characters of the full text and 3 dots make
        // 4096, the default.
        EXPECT_EQ(bounded, full.left(4096 - 3) + QStringLiteral("..."));
        EXPECT_EQ(list.toStringBounded(100), full.left(97) + QStringLiteral("..."));
        // Long enough for the whole text: the same text, no mark.
        EXPECT_EQ(list.toStringBounded(full.size()), full);
        // A negative bound means no limit; it is not raised to the smallest bound as the 1 further
        // down is.
        EXPECT_EQ(list.toStringBounded(-1), full);
    }
    // Its text is far below 4096 characters, so both bounded forms return it unmarked. Asking for
    // 1 gives 16 characters in the end, 13 of text and 3 dots: "ArgList[Int32...".
    ArgList small;
    small.appendInt32List(oneTo(10));
    small.appendString(QStringLiteral("abc"));
    EXPECT_EQ(small.toStringBounded(), small.toString());
    EXPECT_EQ(small.toStringMaskedBounded({ 1 }), small.toStringMasked({ 1 }));
    // A bound below the smallest is raised to it.
    EXPECT_EQ(small.toStringBounded(1), small.toString().left(13) + QStringLiteral("..."));
}

TEST(ArgListToString, BoundedFormOfAHugeValueStopsAtTheBound)
{
    // 8 MiB of text and 4 million ids: the full text would hold 8 million characters, and
    // rendering it would take the whole list apart first.
    ArgList list;
    list.appendInt32(1);
    list.appendString(QString::fromLatin1(QByteArray(8 * 1024 * 1024, 'z')));
    // The default bound is used up inside the string before this list, so the unmasked text never
    // gets to it. Once the string is masked to its size, the list appears in its usual cut form
    // and the whole text fits without dots.
    list.appendInt64List(QList<qint64>(4 * 1024 * 1024, 5));
    const QString bounded = list.toStringBounded();
    EXPECT_EQ(bounded.size(), 4096);
    EXPECT_TRUE(bounded.startsWith(QStringLiteral("ArgList[Int32:1, String[zzz")));
    EXPECT_TRUE(bounded.endsWith(QStringLiteral("zzz...")));
    // Masked, the huge element is its size only, and what follows is shown.
    EXPECT_EQ(list.toStringMaskedBounded({ 1 }),
        QStringLiteral(
            "ArgList[Int32:1, String(8388608), Int64List(4194304)[5, 5, 5 .. 5, 5, 5]]"));
}
