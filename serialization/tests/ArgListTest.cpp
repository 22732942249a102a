/*
 * Pins the byte form of ArgList and the behaviour of its parser, getters and removal. Expected
 * bytes are spelled out in hex, so a matching change to writer and reader still shows. Two
 * parameterised suites run one body over a table of cases, one for what the append methods write
 * and one for what the parser takes or refuses. The other tests build lists by appending, and
 * several then check that a list parsed from the same bytes is equal, which exposes stale element
 * offsets. Each test makes its own lists, so their order does not matter.
 */
#include "serialization/src/ArgList.h"

#include "serialization/src/FlatSet.h"
#include "test_support/src/Hex.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using test_support::hex;

// For bytes the test takes to be valid. A refusal is recorded with the bytes in hex but does not
// stop the caller, which then goes on with an empty list.
ArgList parsed(const QByteArray& bytes)
{
    ArgList list;
    EXPECT_TRUE(ArgList::fromByteArray(bytes, &list)) << bytes.toHex(' ').constData();
    return list;
}

// Three elements of unequal width: the Bool takes 2 bytes with its tag, the Int32 5 and the text
// 8, so they start at 0, 2 and 7. A wrong offset after a removal therefore lands inside another
// element instead of passing by luck.
ArgList workedExample()
{
    ArgList list;
    list.appendBool(true);
    list.appendInt32(5);
    list.appendString(QStringLiteral("abc"));
    return list;
}

/// Offsets are private; they show through removeAt and getters, and through equality with a
/// list parsed from the same bytes, which recomputes them.
void expectConsistent(const ArgList& list)
{
    ArgList reparsed;
    // A failed ASSERT leaves this helper only; the calling test is marked as failed but runs on.
    ASSERT_TRUE(ArgList::fromByteArray(list.data(), &reparsed));
    EXPECT_EQ(reparsed, list);
    EXPECT_EQ(reparsed.size(), list.size());
}

} // namespace

// ---- element encoding ----

TEST(ArgListEncoding, WorkedExampleBytes)
{
    const ArgList list = workedExample();
    EXPECT_EQ(list.data(), hex("01 01 06 05 00 00 00 1A 03 00 00 00 61 62 63"));
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.argTypeAt(0), ArgType(ArgType::Bool));
    EXPECT_EQ(list.argTypeAt(1), ArgType(ArgType::Int32));
    EXPECT_EQ(list.argTypeAt(2), ArgType(ArgType::String));
    expectConsistent(list);
}

// One append call and the bytes it must give. The first byte is the tag of the kind; kinds of
// variable length follow it with a little-endian int32 header before their payload.
struct EncodingCase
{
    // Ends up in the test's name, so it must be unique within the suite and hold only letters,
    // digits and underscores.
    const char* name;
    // Has to add exactly one element, since the test expects a size of 1.
    std::function<void(ArgList*)> append;
    const char* hexBytes;
};

class ArgListElementForm : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(ArgListElementForm, WritesExactBytesAndParsesBack)
{
    ArgList list;
    GetParam().append(&list);
    EXPECT_EQ(list.data(), hex(GetParam().hexBytes));
    EXPECT_EQ(list.size(), 1);
    // Matching bytes say nothing about the offsets noted while appending; the reparse compares
    // those too.
    expectConsistent(list);
}

// Tags run from 01 to 22 hex with gaps at 17, 19, 1D, 1F, 20 and 21; the parse cases further down
// expect those to be refused. A Rect travels as left, top, width and height, not as two corners:
// 10, 20, 30, 40 gives 0A, 14, 1E, 28.
INSTANTIATE_TEST_SUITE_P(AllKinds, ArgListElementForm,
    testing::Values(EncodingCase { "BoolFalse", [](ArgList* l) { l->appendBool(false); }, "01 00" },
        EncodingCase { "Int8", [](ArgList* l) { l->appendInt8(-2); }, "02 FE" },
        EncodingCase { "UInt8", [](ArgList* l) { l->appendUInt8(200); }, "03 C8" },
        EncodingCase { "Int16", [](ArgList* l) { l->appendInt16(-2); }, "04 FE FF" },
        EncodingCase { "UInt16", [](ArgList* l) { l->appendUInt16(0x1234); }, "05 34 12" },
        EncodingCase { "Int32", [](ArgList* l) { l->appendInt32(-1); }, "06 FF FF FF FF" },
        EncodingCase {
            "UInt32", [](ArgList* l) { l->appendUInt32(0x12345678); }, "07 78 56 34 12" },
        EncodingCase {
            "Int64", [](ArgList* l) { l->appendInt64(-2); }, "08 FE FF FF FF FF FF FF FF" },
        EncodingCase { "UInt64", [](ArgList* l) { l->appendUInt64(0x0102030405060708ULL); },
            "09 08 07 06 05 04 03 02 01" },
        EncodingCase { "Float", [](ArgList* l) { l->appendFloat(1.5f); }, "0A 00 00 C0 3F" },
        EncodingCase {
            "Double", [](ArgList* l) { l->appendDouble(-0.25); }, "0B 00 00 00 00 00 00 D0 BF" },
        EncodingCase { "Int8List",
            [](ArgList* l) {
                // One byte per value after the count of 2: 01, then FF for -1.
                l->appendInt8List({ 1, -1 });
            },
            "0C 02 00 00 00 01 FF" },
        EncodingCase {
            "UInt8List", [](ArgList* l) { l->appendUInt8List({ 255 }); }, "0D 01 00 00 00 FF" },
        EncodingCase { "Int16List",
            [](ArgList* l) {
                // The header counts values, not bytes: it is 2 although 4 payload bytes follow.
                l->appendInt16List({ 1, -2 });
            },
            "0E 02 00 00 00 01 00 FE FF" },
        EncodingCase { "UInt16List", [](ArgList* l) { l->appendUInt16List({ 0xFFFE }); },
            "0F 01 00 00 00 FE FF" },
        EncodingCase {
            "Int32ListEmpty", [](ArgList* l) { l->appendInt32List({}); }, "10 00 00 00 00" },
        EncodingCase { "UInt32List", [](ArgList* l) { l->appendUInt32List({ 1 }); },
            "11 01 00 00 00 01 00 00 00" },
        EncodingCase { "Int64List", [](ArgList* l) { l->appendInt64List(QList<qint64> { -1 }); },
            "12 01 00 00 00 FF FF FF FF FF FF FF FF" },
        EncodingCase { "UInt64List", [](ArgList* l) { l->appendUInt64List({ 2 }); },
            "13 01 00 00 00 02 00 00 00 00 00 00 00" },
        EncodingCase { "FloatList", [](ArgList* l) { l->appendFloatList({ 1.5f }); },
            "14 01 00 00 00 00 00 C0 3F" },
        EncodingCase { "DoubleList", [](ArgList* l) { l->appendDoubleList({ -0.25 }); },
            "15 01 00 00 00 00 00 00 00 00 00 D0 BF" },
        EncodingCase { "NestedList",
            [](ArgList* l) {
                // Here the header is a length in bytes: the nested list has one element, but its
                // tag 03 and value 07 make the header 2.
                ArgList nested;
                nested.appendUInt8(7);
                l->appendArgList(nested);
            },
            "16 02 00 00 00 03 07" },
        EncodingCase {
            "NestedEmpty", [](ArgList* l) { l->appendArgList(ArgList()); }, "16 00 00 00 00" },
        EncodingCase { "ByteArray",
            [](ArgList* l) { l->appendByteArray(QByteArray("\x00\xFF", 2)); },
            "18 02 00 00 00 00 FF" },
        EncodingCase { "StringUtf8",
            [](ArgList* l) { l->appendString(QString::fromUtf8("\xC3\xA9")); },
            "1A 02 00 00 00 C3 A9" },
        EncodingCase {
            "StringNull", [](ArgList* l) { l->appendString(QString()); }, "1A 00 00 00 00" },
        EncodingCase { "StringEmpty", [](ArgList* l) { l->appendString(QLatin1String("")); },
            "1A 00 00 00 00" },
        EncodingCase { "StringList",
            [](ArgList* l) {
                // The header counts texts, and each text brings its own byte length: 1 and 61 for
                // "a", then a bare 0 for the null text, which looks the same as an empty one on
                // the wire.
                l->appendStringList({ QStringLiteral("a"), QString() });
            },
            "1B 02 00 00 00 01 00 00 00 61 00 00 00 00" },
        EncodingCase { "Point", [](ArgList* l) { l->appendPoint(QPoint(1, -1)); },
            "1C 01 00 00 00 FF FF FF FF" },
        EncodingCase {
            "Size", [](ArgList* l) { l->appendSize(QSize(3, 4)); }, "1E 03 00 00 00 04 00 00 00" },
        EncodingCase { "Rect", [](ArgList* l) { l->appendRect(QRect(10, 20, 30, 40)); },
            "22 0A 00 00 00 14 00 00 00 1E 00 00 00 28 00 00 00" }),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// The set sorts { 3, 1 } into { 1, 3 } when it is built, and the bytes keep no trace of which
// container supplied them, so a reader needs no second form.
TEST(ArgListEncoding, FlatSetWritesTheSameBytesAsTheSortedList)
{
    ArgList fromSet;
    fromSet.appendInt64List(FlatSet<qint64>(QList<qint64> { 3, 1 }));
    ArgList fromList;
    fromList.appendInt64List(QList<qint64> { 1, 3 });
    EXPECT_EQ(fromSet.data(), fromList.data());
    EXPECT_EQ(fromSet, fromList);
}

// ---- parse ----

struct ParseCase
{
    const char* name;
    // The whole input. When it is accepted, the list's data must equal it byte for byte.
    const char* hexBytes;
    bool valid;
    // The number of elements when the input is valid; not looked at for a refused one.
    qint64 size;
};

class ArgListParse : public testing::TestWithParam<ParseCase>
{
};

// The target holds an element beforehand, so a parser that fills it while still reading would be
// caught when the input turns out bad near its end.
TEST_P(ArgListParse, AcceptsOrRefusesAndKeepsTheTargetOnFailure)
{
    ArgList out;
    out.appendInt16(99);
    const ArgList before = out;
    const bool ok = ArgList::fromByteArray(hex(GetParam().hexBytes), &out);
    EXPECT_EQ(ok, GetParam().valid);
    if (ok) {
        EXPECT_EQ(out.size(), GetParam().size);
        EXPECT_EQ(out.data(), hex(GetParam().hexBytes));
    } else {
        EXPECT_EQ(out, before);
    }
}

// Some rows need a second look. A StringList count of -1 reads as no texts, so the 01 01 behind it
// is a second element and the size is 2. In ExtraByteAfterValidList the last 00 is taken as a tag,
// and one bad tag refuses the whole input. HugeCountPastEnd asks for 2147483647 values of 8 bytes,
// a product that wraps to -8 in 32 bits and so must be computed wider before it is compared with
// the bytes left.
INSTANTIATE_TEST_SUITE_P(Cases, ArgListParse,
    testing::Values(ParseCase { "Empty", "", true, 0 },
        ParseCase { "WorkedExample", "01 01 06 05 00 00 00 1A 03 00 00 00 61 62 63", true, 3 },
        ParseCase { "TruncatedBool", "01", false, 0 },
        ParseCase { "TruncatedInt32", "06 05 00 00", false, 0 },
        ParseCase { "ExtraByteAfterValidList", "01 01 06 05 00 00 00 00", false, 0 },
        ParseCase { "EmptyInt32List", "10 00 00 00 00", true, 1 },
        ParseCase { "EmptyString", "1A 00 00 00 00", true, 1 },
        ParseCase { "EmptyNestedList", "16 00 00 00 00", true, 1 },
        ParseCase { "StringListCountZero", "1B 00 00 00 00", true, 1 },
        ParseCase { "StringListCountNegative", "1B FF FF FF FF 01 01", true, 2 },
        ParseCase { "NegativeNumericListCount", "10 FF FF FF FF", false, 0 },
        ParseCase { "NegativeByteArrayLength", "18 FE FF FF FF", false, 0 },
        ParseCase { "NegativeStringLength", "1A FF FF FF FF", false, 0 },
        ParseCase { "NegativeNestedLength", "16 FF FF FF FF", false, 0 },
        ParseCase { "NegativeLengthInsideStringList", "1B 01 00 00 00 FF FF FF FF", false, 0 },
        ParseCase { "StringListTextPastEnd", "1B 01 00 00 00 05 00 00 00 61", false, 0 },
        ParseCase { "StringListLengthCut", "1B 02 00 00 00 00 00 00 00 00 00", false, 0 },
        ParseCase { "NestedStartsWithTagZero", "16 02 00 00 00 00 00", false, 0 },
        ParseCase { "NestedLengthPastEnd", "16 03 00 00 00 03 07", false, 0 },
        ParseCase { "NestedWithTrailingByte", "16 03 00 00 00 03 07 00", false, 0 },
        ParseCase { "ListPayloadPastEnd", "12 01 00 00 00 00 00 00", false, 0 },
        ParseCase { "HugeCountPastEnd", "12 FF FF FF 7F 00", false, 0 },
        ParseCase { "CountHeaderCut", "18 01 00 00", false, 0 },
        ParseCase { "BoolPayloadNotExamined", "01 07", true, 1 },
        ParseCase { "InvalidUtf8Accepted", "1A 02 00 00 00 FF FE", true, 1 },
        ParseCase { "TagZero", "00", false, 0 }, ParseCase { "BitArray", "17 00", false, 0 },
        ParseCase { "ByteArrayList", "19 00 00 00 00", false, 0 },
        ParseCase { "PointF", "1D 00 00 00 00 00 00 00 00", false, 0 },
        ParseCase { "SizeF", "1F 00 00 00 00 00 00 00 00", false, 0 },
        ParseCase { "Line", "20 00", false, 0 }, ParseCase { "LineF", "21 00", false, 0 },
        ParseCase { "RectF", "23 00", false, 0 }, ParseCase { "Tag36", "24 00", false, 0 },
        ParseCase { "Tag80", "80 00", false, 0 }, ParseCase { "TagFF", "FF", false, 0 }),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The offsets of the first elements are kept inline; longer lists grow them while they are
// parsed, into a fresh list and into one that held something already.
TEST(ArgListParse, ListsPastTheInlineOffsetsKeepEveryElement)
{
    // The counts lie on and beside 8 and 16 and go on to 100, so growth is met at different
    // points. Int32 elements of 5 bytes alternate with texts of one or two digits, which makes the
    // starts uneven and a misplaced offset visible.
    for (const int count : { 7, 8, 9, 16, 17, 33, 100 }) {
        ArgList source;
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0) {
                source.appendInt32(i);
            } else {
                source.appendString(QString::number(i));
            }
        }
        ArgList fresh;
        ArgList used;
        // This element must be gone after the parse; offsets added behind the old one would give a
        // size of count + 1.
        used.appendBool(true);
        for (ArgList* out : { &fresh, &used }) {
            ASSERT_TRUE(ArgList::fromByteArray(source.data(), out)) << count;
            ASSERT_EQ(out->size(), count);
            for (int i = 0; i < count; ++i) {
                if (i % 2 == 0) {
                    // No element holds -1, so a getter that reports success without writing is
                    // noticed.
                    qint32 value = -1;
                    ASSERT_TRUE(out->getInt32(i, &value)) << count << " " << i;
                    EXPECT_EQ(value, i);
                } else {
                    QString text;
                    ASSERT_TRUE(out->getString(i, &text)) << count << " " << i;
                    EXPECT_EQ(text, QString::number(i));
                }
            }
        }
        // Cut short after the offsets grew: refused, and the target keeps what it held.
        ArgList kept;
        kept.appendBool(false);
        const ArgList before = kept;
        // The missing byte belongs to the last element, so the ones before it have been read by
        // the time the parse fails.
        EXPECT_FALSE(ArgList::fromByteArray(source.data().chopped(1), &kept)) << count;
        EXPECT_EQ(kept, before);
        ArgList empty;
        EXPECT_FALSE(ArgList::fromByteArray(source.data().chopped(1), &empty)) << count;
        EXPECT_EQ(empty.size(), 0);
    }
}

TEST(ArgListParse, SharesTheInputBytes)
{
    const QByteArray bytes = workedExample().data();
    ArgList list;
    ASSERT_TRUE(ArgList::fromByteArray(bytes, &list));
    // Equal pointers, not just equal contents, show that the parse kept a reference to the shared
    // buffer instead of copying it. constData() does not detach, so asking does not disturb the
    // answer.
    EXPECT_EQ(list.data().constData(), bytes.constData());
}

namespace {

// Wraps a list holding one Bool in the given number of further lists, from the inside out. Level 0
// gives 01 01, level 1 gives 16 02 00 00 00 01 01, and each further level puts 5 more bytes in
// front.
QByteArray nestedChain(int nestedLevels)
{
    ArgList list;
    list.appendBool(true);
    for (int i = 0; i < nestedLevels; ++i) {
        ArgList outer;
        outer.appendArgList(list);
        list = outer;
    }
    return list.data();
}

} // namespace

// The limit counts the wrapping lists, not the innermost one: MaxNestingDepth wrappers around the
// Bool list still parse, one more does not.
TEST(ArgListParse, BoundsTheNestingDepth)
{
    ArgList out;
    EXPECT_TRUE(ArgList::fromByteArray(nestedChain(ArgList::MaxNestingDepth), &out));
    EXPECT_FALSE(ArgList::fromByteArray(nestedChain(ArgList::MaxNestingDepth + 1), &out));
    // Far deeper than any stack could recurse: refused, not a crash.
    constexpr int levels = 200000;
    // Written by hand because nestedChain copies the whole content again at each level. A level is
    // just its header here, a tag and an int32 length, so 200000 levels take 1000000 bytes.
    QByteArray deep(levels * 5, '\0');
    for (int i = 0; i < levels; ++i) {
        deep[i * 5] = char(ArgType::ArgList);
        // Each level announces exactly the bytes behind its own header: 999995 for the outermost,
        // 0 for the innermost, which is an empty list. With all lengths right, the depth is the
        // only ground for refusing.
        qToLittleEndian<qint32>(qint32((levels - 1 - i) * 5), deep.data() + i * 5 + 1);
    }
    EXPECT_FALSE(ArgList::fromByteArray(deep, &out));
}

TEST(ArgListParse, RoundTripsEveryKind)
{
    ArgList nested;
    nested.appendString(QStringLiteral("inner"));
    ArgList list;
    list.appendBool(true);
    list.appendInt8(-1);
    list.appendUInt8(1);
    list.appendInt16(-300);
    list.appendUInt16(60000);
    list.appendInt32(std::numeric_limits<qint32>::min());
    list.appendUInt32(std::numeric_limits<quint32>::max());
    list.appendInt64(std::numeric_limits<qint64>::min());
    list.appendUInt64(std::numeric_limits<quint64>::max());
    list.appendFloat(-0.0f);
    // NaN is not equal to itself, so the equality check at the end holds only if lists are not
    // compared by their decoded doubles.
    list.appendDouble(std::numeric_limits<double>::quiet_NaN());
    list.appendInt8List({ -1, 2 });
    list.appendUInt8List({ 1 });
    list.appendInt16List({ -1 });
    list.appendUInt16List({ 1 });
    list.appendInt32List({ 1, 2, 3 });
    list.appendUInt32List({ 1 });
    list.appendInt64List(QList<qint64> { 5 });
    list.appendUInt64List({ 1 });
    list.appendFloatList({ 0.5f });
    list.appendDoubleList({ 0.1 });
    list.appendArgList(nested);
    list.appendByteArray(QByteArray(300, 'x'));
    // Three UTF-8 bytes but a single QChar: a length counted in characters would make the parser
    // misread everything behind it.
    list.appendString(QString::fromUtf8("\xE2\x82\xAC"));
    list.appendStringList({ QStringLiteral("a"), QStringLiteral("bc") });
    list.appendPoint(QPoint(-1, 2));
    list.appendSize(QSize(-1, -1));
    // Right and bottom lie one before left and top, which QRect takes as width and height 0.
    list.appendRect(QRect(QPoint(5, 6), QPoint(4, 5)));
    // The 21 numeric kinds and lists with tags 01 to 15 hex, then nested list, byte array, text,
    // text list, point, size and rect.
    EXPECT_EQ(list.size(), 28);
    expectConsistent(list);
}

// ---- getters ----

TEST(ArgListGet, DefaultListIsEmpty)
{
    const ArgList list;
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.data().isEmpty());
    EXPECT_EQ(list, ArgList());
    // A bad index is answered with Invalid, so callers may ask for a kind without checking the
    // size first.
    EXPECT_EQ(list.argTypeAt(0), ArgType(ArgType::Invalid));
}

// The out variables start with values the list does not hold, so a write on failure shows. The
// kind must match exactly: 42 stored as Int64 would fit an Int32 or a UInt64, yet both getters
// refuse it.
TEST(ArgListGet, WrongIndexOrKindLeavesOutUntouched)
{
    ArgList list;
    list.appendInt64(42);
    qint32 v32 = 77;
    EXPECT_FALSE(list.getInt32(0, &v32));
    EXPECT_EQ(v32, 77);
    qint64 v64 = 77;
    EXPECT_FALSE(list.getInt64(1, &v64));
    EXPECT_FALSE(list.getInt64(-1, &v64));
    EXPECT_EQ(v64, 77);
    quint64 u64 = 77;
    EXPECT_FALSE(list.getUInt64(0, &u64));
    EXPECT_EQ(u64, 77u);
    EXPECT_TRUE(list.getInt64(0, &v64));
    EXPECT_EQ(v64, 42);
    EXPECT_EQ(list.argTypeAt(1), ArgType(ArgType::Invalid));
    EXPECT_EQ(list.argTypeAt(-1), ArgType(ArgType::Invalid));

    ArgList bytes;
    bytes.appendUInt8(7);
    // The same width with the other sign: 7 fits a qint8, but the tag decides, not the value.
    qint8 i8 = 3;
    EXPECT_FALSE(bytes.getInt8(0, &i8));
    EXPECT_EQ(i8, 3);
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(bytes.getString(0, &text));
    EXPECT_EQ(text, QStringLiteral("kept"));
}

// The indices 0 to 11 below follow the order of the appends, so a kind inserted among them shifts
// all reads after it.
TEST(ArgListGet, ReadsEveryKindBack)
{
    ArgList nested;
    nested.appendUInt8(7);
    ArgList list;
    list.appendBool(true);
    list.appendInt16(-2);
    list.appendFloat(1.5f);
    list.appendDouble(-0.25);
    list.appendInt16List({ 1, -2 });
    list.appendArgList(nested);
    list.appendByteArray(QByteArray("\x00\x01", 2));
    list.appendString(QString::fromUtf8("h\xC3\xA9"));
    list.appendStringList({ QStringLiteral("a"), QString() });
    list.appendPoint(QPoint(3, -4));
    list.appendSize(QSize(5, 6));
    list.appendRect(QRect(10, 20, 30, 40));

    bool b = false;
    EXPECT_TRUE(list.getBool(0, &b));
    EXPECT_TRUE(b);
    qint16 i16 = 0;
    EXPECT_TRUE(list.getInt16(1, &i16));
    EXPECT_EQ(i16, -2);
    float f = 0;
    EXPECT_TRUE(list.getFloat(2, &f));
    EXPECT_EQ(f, 1.5f);
    double d = 0;
    EXPECT_TRUE(list.getDouble(3, &d));
    EXPECT_EQ(d, -0.25);
    QList<qint16> l16;
    EXPECT_TRUE(list.getInt16List(4, &l16));
    EXPECT_EQ(l16, (QList<qint16> { 1, -2 }));
    ArgList n;
    EXPECT_TRUE(list.getArgList(5, &n));
    EXPECT_EQ(n, nested);
    QByteArray bytes;
    EXPECT_TRUE(list.getByteArray(6, &bytes));
    EXPECT_EQ(bytes, QByteArray("\x00\x01", 2));
    QString s;
    EXPECT_TRUE(list.getString(7, &s));
    EXPECT_EQ(s, QString::fromUtf8("h\xC3\xA9"));
    // The old entry would survive if the getter appended to the list instead of replacing it.
    QList<QString> texts = { QStringLiteral("old") };
    EXPECT_TRUE(list.getStringList(8, &texts));
    // QString's == treats null and empty as equal, so this does not pin which of the two the
    // second text comes back as.
    EXPECT_EQ(texts, (QStringList { QStringLiteral("a"), QString() }));
    QPoint p;
    EXPECT_TRUE(list.getPoint(9, &p));
    EXPECT_EQ(p, QPoint(3, -4));
    QSize sz;
    EXPECT_TRUE(list.getSize(10, &sz));
    EXPECT_EQ(sz, QSize(5, 6));
    QRect r;
    EXPECT_TRUE(list.getRect(11, &r));
    EXPECT_EQ(r, QRect(10, 20, 30, 40));
    // QRect places the right edge at left + width - 1, so 10 + 30 - 1 = 39, and the bottom at 20 +
    // 40 - 1 = 59. A reader that passed width and height on as a corner would fail here.
    EXPECT_EQ(r.right(), 39);
    EXPECT_EQ(r.bottom(), 59);
}

// The parser lets any payload byte through, so it falls to the getter to turn 07 into true.
TEST(ArgListGet, AnyNonZeroBoolByteIsTrue)
{
    bool b = false;
    EXPECT_TRUE(parsed(hex("01 07")).getBool(0, &b));
    EXPECT_TRUE(b);
    // b is true by now, so the false below must have been written by this call.
    EXPECT_TRUE(parsed(hex("01 00")).getBool(0, &b));
    EXPECT_FALSE(b);
}

TEST(ArgListGet, NumericListReplacesTheOutContents)
{
    ArgList list;
    list.appendInt32List({ 4, 5 });
    list.appendInt32List({});
    // Longer than both results, four entries against two and then none, so leftovers would show.
    QList<qint32> out = { 1, 2, 3, 9 };
    EXPECT_TRUE(list.getInt32List(0, &out));
    EXPECT_EQ(out, (QList<qint32> { 4, 5 }));
    EXPECT_TRUE(list.getInt32List(1, &out));
    EXPECT_TRUE(out.isEmpty());
}

// Both texts are written as 1A 00 00 00 00, so a reader cannot tell which was appended, and only
// isEmpty() is asked for.
TEST(ArgListGet, NullAndEmptyTextsReadAsEmpty)
{
    ArgList list;
    list.appendString(QString());
    QString s = QStringLiteral("x");
    EXPECT_TRUE(list.getString(0, &s));
    EXPECT_TRUE(s.isEmpty());
}

TEST(ArgListGet, EmptyNestedListReadsBack)
{
    ArgList list;
    list.appendArgList(ArgList());
    EXPECT_EQ(list.data(), hex("16 00 00 00 00"));
    ArgList nested;
    // Reading an empty nested list is a success that must clear this element, unlike a failed
    // read, which leaves the target alone.
    nested.appendBool(true);
    EXPECT_TRUE(list.getArgList(0, &nested));
    EXPECT_EQ(nested.size(), 0);
}

TEST(ArgListGet, FloatingPointBitsSurvive)
{
    ArgList list;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    list.appendDouble(nan);
    list.appendFloat(-0.0f);
    double d = 0;
    ASSERT_TRUE(list.getDouble(0, &d));
    // Compared as bytes because == is false for NaN even when all bits agree.
    EXPECT_EQ(std::memcmp(&d, &nan, sizeof d), 0);
    float f = 1;
    ASSERT_TRUE(list.getFloat(1, &f));
    // -0.0f == 0.0f holds, so only the sign bit tells that the minus was kept.
    EXPECT_TRUE(std::signbit(f));
}

// ---- removal ----

TEST(ArgListRemove, RemoveFirstShiftsLaterElements)
{
    ArgList list = workedExample();
    // The Bool takes 2 bytes with its tag, so each later start has to move down by 2, from 2 and
    // 7.
    EXPECT_TRUE(list.removeAt(0));
    EXPECT_EQ(list.data(), hex("06 05 00 00 00 1A 03 00 00 00 61 62 63"));
    ASSERT_EQ(list.size(), 2);
    // Offsets 0 and 5: the getters find both elements where they now start.
    qint32 v = 0;
    EXPECT_TRUE(list.getInt32(0, &v));
    EXPECT_EQ(v, 5);
    QString s;
    EXPECT_TRUE(list.getString(1, &s));
    EXPECT_EQ(s, QStringLiteral("abc"));
    expectConsistent(list);
}

TEST(ArgListRemove, MiddleAndLast)
{
    ArgList list = workedExample();
    // Takes 5 bytes out of the middle: the Bool stays at 0 and the text moves from 7 to 2, so only
    // offsets behind the gap may change.
    EXPECT_TRUE(list.removeAt(1));
    EXPECT_EQ(list.data(), hex("01 01 1A 03 00 00 00 61 62 63"));
    expectConsistent(list);
    EXPECT_TRUE(list.removeLast());
    EXPECT_EQ(list.data(), hex("01 01"));
    expectConsistent(list);
}

TEST(ArgListRemove, BadIndexChangesNothing)
{
    ArgList list = workedExample();
    // With three elements, 3 is the first index past the end.
    EXPECT_FALSE(list.removeAt(3));
    EXPECT_FALSE(list.removeAt(-1));
    EXPECT_EQ(list, workedExample());
    ArgList empty;
    // Nothing to remove is reported as false, the same answer as for a bad index.
    EXPECT_FALSE(empty.removeLast());
    EXPECT_EQ(empty, ArgList());
}

TEST(ArgListRemove, ClearEmptiesTheList)
{
    ArgList list = workedExample();
    list.clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.data().isEmpty());
    EXPECT_EQ(list, ArgList());
}

TEST(ArgList, CopiesAreIndependent)
{
    ArgList a = workedExample();
    ArgList b = a;
    // The copy may share its bytes with the first list until this write, which has to part them.
    b.appendBool(false);
    EXPECT_EQ(a, workedExample());
    EXPECT_NE(a, b);
}

// Refused bytes, a read and a removal at a bad index are reported through the return value alone,
// leaving it to the caller whether to log. The capture has to exist before the calls to see their
// messages.
TEST(ArgList, NeverLogs)
{
    test_support::LogCapture capture;
    ArgList out;
    ArgList::fromByteArray(hex("FF"), &out);
    qint32 v = 0;
    out.getInt32(5, &v);
    out.removeAt(5);
    EXPECT_TRUE(capture.texts().isEmpty());
}

// Callers tell an absent field from an empty one by isNull(); an empty element is the latter,
// and its bytes end in the terminator as any array's do.
TEST(ArgListGet, AnEmptyByteArrayIsEmptyNotNull)
{
    ArgList list;
    list.appendByteArray(QByteArray());
    // The null array above and this empty one are both written with length 0, so the getter must
    // give a non-null result for either.
    list.appendByteArray(QByteArray(""));
    for (qint64 index : { 0, 1 }) {
        // Starts with content, so a getter that returned true without writing would fail the
        // isEmpty() check.
        QByteArray out("previous");
        ASSERT_TRUE(list.getByteArray(index, &out));
        EXPECT_TRUE(out.isEmpty());
        EXPECT_FALSE(out.isNull());
        EXPECT_EQ(out.constData()[0], '\0');
    }
}

TEST(ArgListGet, RectsAtTheEndsOfTheIntRangeWrapInsteadOfOverflowing)
{
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    const QRect whole(QPoint(lowest, lowest), QPoint(highest, highest));
    ArgList list;
    list.appendRect(whole);
    // Width and height 2^32 wrap to 0 in their int32 fields.
    EXPECT_EQ(list.data(), hex("22 00 00 00 80 00 00 00 80 00 00 00 00 00 00 00 00"));
    QRect back;
    // The right edge comes back as left + 0 - 1, which wraps from the lowest int to the highest.
    // Losing 2^32 from the width thus costs nothing, and both corners are restored exactly.
    ASSERT_TRUE(list.getRect(0, &back));
    EXPECT_EQ(back, whole);
    EXPECT_EQ(list.toString(), QStringLiteral("ArgList[Rect[-2147483648, -2147483648, 0x0]]"));

    // Left and width both near the top: the right edge wraps round.
    const ArgList received = parsed(hex("22 FF FF FF 7F 00 00 00 00 FF FF FF 7F 02 00 00 00"));
    ASSERT_TRUE(received.getRect(0, &back));
    EXPECT_EQ(back.left(), highest);
    // Left + width - 1 is (2^31 - 1) + (2^31 - 1) - 1 = 2^32 - 3, which wraps to -3. The expected
    // value gives the same without overflowing int, since lowest + highest is -1 and is added
    // first.
    EXPECT_EQ(back.right(), lowest + highest - 2);
    EXPECT_EQ(back.top(), 0);
    EXPECT_EQ(back.bottom(), 1);
}

// The removals take the list through its first, its last and its only element. An edit made in
// place in bytes still shared with the constant copy would show in the final comparison.
TEST(ArgListRemove, CopiesSharingTheBytesStayApart)
{
    const ArgList kept = workedExample();
    ArgList list = kept;
    EXPECT_TRUE(list.removeAt(0));
    EXPECT_TRUE(list.removeLast());
    EXPECT_TRUE(list.removeLast());
    EXPECT_EQ(list, ArgList());
    EXPECT_EQ(kept, workedExample());
}
