/*
 * Pins the BER codec down octet by octet. A parameterized suite lets Asn1ArgList write one element
 * per case and compares the result with hand-written octets. The remaining tests mostly work the
 * other way: they feed octets to Asn1Tag, Asn1Length and Asn1ArgList, then check the decoded value
 * and what becomes of the caller's output or buffer when a read is refused. Every test builds its
 * own lists, so the order in which they run does not matter.
 */
#include "ldap/src/Asn1ArgList.h"
#include "ldap/src/Asn1Length.h"
#include "ldap/src/Asn1Tag.h"

#include "test_support/src/Hex.h"
#include "test_support/src/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using test_support::hex;
using test_support::LogCapture;

namespace {

// One row of the write suite. The name becomes the suffix of the generated test, so it has to be
// unique and made of letters, digits or underscores. The callback must append exactly one
// top-level element, because the test also checks the list's size.
struct WriteCase
{
    const char* name;
    std::function<void(Asn1ArgList*)> write;
    QByteArray bytes;
};

class Asn1WriteTest : public testing::TestWithParam<WriteCase>
{
};

// Splits octets whose outer framing is sound, even where the contents are meant to be refused
// later. A failed split is recorded as a test failure but does not stop the test; the caller then
// reads from whatever list results.
Asn1ArgList listOf(const QByteArray& encoded)
{
    Asn1ArgList list;
    EXPECT_TRUE(Asn1ArgList::fromByteArray(encoded, &list));
    return list;
}

} // namespace

TEST_P(Asn1WriteTest, WritesTheExactOctets)
{
    Asn1ArgList list;
    GetParam().write(&list);
    // Both sides are compared as spaced hex so that a mismatch prints readable octets instead of
    // raw bytes.
    EXPECT_EQ(list.toByteArray().toHex(' '), GetParam().bytes.toHex(' '));
    // Nested contents do not count: a sequence or set holding other elements is still one element
    // of this list.
    EXPECT_EQ(list.size(), 1);
}

// The integer rows sit where the two's complement form changes size. 127 fits in 7F, but 128 needs
// 00 80, since a lone 80 would mean -128; likewise -129 needs FF 7F. The choice rows cross from
// tag number 30 to 31, where the number no longer fits in the identifier's low five bits and moves
// to an octet of its own: 9F 1F.
INSTANTIATE_TEST_SUITE_P(Asn1ArgList, Asn1WriteTest,
    testing::Values(
        WriteCase { "Integer0", [](Asn1ArgList* l) { l->appendInteger(0); }, hex("02 01 00") },
        WriteCase { "Integer127", [](Asn1ArgList* l) { l->appendInteger(127); }, hex("02 01 7F") },
        WriteCase {
            "Integer128", [](Asn1ArgList* l) { l->appendInteger(128); }, hex("02 02 00 80") },
        WriteCase {
            "Integer1000", [](Asn1ArgList* l) { l->appendInteger(1000); }, hex("02 02 03 E8") },
        WriteCase {
            "IntegerMinus1", [](Asn1ArgList* l) { l->appendInteger(-1); }, hex("02 01 FF") },
        WriteCase {
            "IntegerMinus129", [](Asn1ArgList* l) { l->appendInteger(-129); }, hex("02 02 FF 7F") },
        WriteCase { "Integer32768", [](Asn1ArgList* l) { l->appendInteger(32768); },
            hex("02 03 00 80 00") },
        WriteCase { "IntegerMax", [](Asn1ArgList* l) { l->appendInteger(2147483647); },
            hex("02 04 7F FF FF FF") },
        WriteCase { "IntegerMin", [](Asn1ArgList* l) { l->appendInteger(-2147483647 - 1); },
            hex("02 04 80 00 00 00") },
        WriteCase {
            "Enumerated2", [](Asn1ArgList* l) { l->appendEnumerated(2); }, hex("0A 01 02") },
        WriteCase { "BoolTrue", [](Asn1ArgList* l) { l->appendBool(true); }, hex("01 01 FF") },
        WriteCase { "BoolFalse", [](Asn1ArgList* l) { l->appendBool(false); }, hex("01 01 00") },
        WriteCase { "Null", [](Asn1ArgList* l) { l->appendNull(); }, hex("05 00") },
        WriteCase { "EmptyOctetString", [](Asn1ArgList* l) { l->appendOctetString(QByteArray()); },
            hex("04 00") },
        WriteCase { "TextOctetString",
            [](Asn1ArgList* l) { l->appendOctetString(QStringLiteral("\u00e9")); },
            hex("04 02 C3 A9") },
        WriteCase { "EmptySequence", [](Asn1ArgList* l) { l->appendSequence(Asn1ArgList()); },
            hex("30 00") },
        WriteCase { "Set",
            [](Asn1ArgList* l) {
                // The set's length counts the whole inner element, header included: 02 01 05 is
                // three octets, hence 31 03.
                Asn1ArgList inner;
                inner.appendInteger(5);
                l->appendSet(inner);
            },
            hex("31 03 02 01 05") },
        WriteCase { "SimpleChoice7Text",
            [](Asn1ArgList* l) { l->appendSimpleChoice(7, QStringLiteral("cn")); },
            hex("87 02 63 6E") },
        WriteCase { "SimpleChoiceInteger", [](Asn1ArgList* l) { l->appendSimpleChoice(0, 128); },
            hex("80 02 00 80") },
        WriteCase { "SequenceChoice3",
            [](Asn1ArgList* l) {
                // The identifier A3 is context-specific (80) plus constructed (20) plus the number
                // 3, and its contents are the two octets of the Null.
                Asn1ArgList inner;
                inner.appendNull();
                l->appendSequenceChoice(3, inner);
            },
            hex("A3 02 05 00") },
        WriteCase { "SimpleChoice31", [](Asn1ArgList* l) { l->appendSimpleChoice(31, QString()); },
            hex("9F 1F 00") },
        WriteCase { "SequenceChoice31",
            [](Asn1ArgList* l) { l->appendSequenceChoice(31, Asn1ArgList()); }, hex("BF 1F 00") },
        WriteCase { "SimpleChoice127",
            [](Asn1ArgList* l) { l->appendSimpleChoice(127, QString()); }, hex("9F 7F 00") }),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// Lengths up to 127 take one octet, up to 255 the 81 form and up to 65535 the 82 form. Anything
// larger goes straight to 84 with four octets: the 83 form is not written, which matches the
// reader's refusal of it.
TEST(Asn1ArgList, ContentsLengthsTakeTheSmallestForm)
{
    const struct
    {
        qsizetype size;
        QByteArray header;
    } cases[] = {
        { 127, hex("04 7F") },
        { 128, hex("04 81 80") },
        { 255, hex("04 81 FF") },
        { 256, hex("04 82 01 00") },
        { 65535, hex("04 82 FF FF") },
        { 65536, hex("04 84 00 01 00 00") },
    };
    for (const auto& c : cases) {
        Asn1ArgList list;
        list.appendOctetString(QByteArray(c.size, 'x'));
        const QByteArray bytes = list.toByteArray();
        // Comparing just the header keeps a failure message short; the size check after it catches
        // missing or surplus octets, for instance 3 + 128 = 131 for the 128 row.
        EXPECT_EQ(bytes.left(c.header.size()).toHex(' '), c.header.toHex(' ')) << c.size;
        EXPECT_EQ(bytes.size(), c.header.size() + c.size);
        QByteArray back;
        EXPECT_TRUE(listOf(bytes).getOctetString(0, &back));
        EXPECT_EQ(back.size(), c.size);
    }
    // Zero is a real length, written as 00, whereas a default-constructed length is null and
    // writes nothing.
    EXPECT_EQ(Asn1Length::fromValue(0).toByteArray(), hex("00"));
    EXPECT_EQ(Asn1Length::fromValue(16777215).toByteArray(), hex("84 00 FF FF FF"));
    EXPECT_TRUE(Asn1Length().toByteArray().isEmpty());
}

TEST(Asn1Tag, WritesAndReadsIdentifiers)
{
    // Number 31 would fill the low five bits, and that pattern is reserved to announce a separate
    // number octet. The first octet is therefore 80 | 1F = 9F and the number follows as 1F.
    EXPECT_EQ(
        Asn1Tag(Asn1Tag::ContextSpecific, Asn1Tag::Primitive, 31).toByteArray(), hex("9F 1F"));
    // Application (40) | constructed (20) | 3 = 63, all in one octet.
    EXPECT_EQ(Asn1Tag(Asn1Tag::Application, Asn1Tag::Constructed, 3).toByteArray(), hex("63"));
    // The octet after the identifier has seven bits for the number, so 127 is the largest that can
    // be written; 128 gives an empty array.
    EXPECT_TRUE(Asn1Tag(Asn1Tag::Private, Asn1Tag::Primitive, 128).toByteArray().isEmpty());
    EXPECT_TRUE(Asn1Tag().toByteArray().isEmpty());

    // Reading is more lenient than writing: 9F 05 is accepted as number 5 although one octet would
    // do. 9F 80 has the continuation bit set and 9F lacks its number octet, so both give a null
    // tag, which reports -1 for class and form and 0 for the number.
    const struct
    {
        QByteArray octets;
        bool isNull;
        int tagClass;
        int form;
        unsigned number;
    } cases[] = {
        { hex("9F 05"), false, Asn1Tag::ContextSpecific, Asn1Tag::Primitive, 5 },
        { hex("80"), false, Asn1Tag::ContextSpecific, Asn1Tag::Primitive, 0 },
        { hex("A0"), false, Asn1Tag::ContextSpecific, Asn1Tag::Constructed, 0 },
        { hex("30"), false, Asn1Tag::Universal, Asn1Tag::Constructed, 16 },
        { hex("DF 7F"), false, Asn1Tag::Private, Asn1Tag::Primitive, 127 },
        { hex("9F 80"), true, -1, -1, 0 },
        { hex("9F"), true, -1, -1, 0 },
        { QByteArray(), true, -1, -1, 0 },
    };
    for (const auto& c : cases) {
        const Asn1Tag tag = Asn1Tag::fromByteArray(c.octets);
        EXPECT_EQ(tag.isNull(), c.isNull) << c.octets.toHex().constData();
        EXPECT_EQ(tag.tagClass(), c.tagClass) << c.octets.toHex().constData();
        EXPECT_EQ(tag.form(), c.form) << c.octets.toHex().constData();
        EXPECT_EQ(tag.number(), c.number) << c.octets.toHex().constData();
    }

    // The pointer overload removes the octets it used, here two of three, so that the length can
    // be read next from the same buffer.
    QByteArray consumed = hex("9F 05 01");
    EXPECT_EQ(Asn1Tag::fromByteArray(&consumed).number(), 5u);
    EXPECT_EQ(consumed, hex("01"));
    // A refused tag must leave the buffer as it was, including the first octet, which is valid in
    // itself.
    QByteArray untouched = hex("9F 80");
    EXPECT_TRUE(Asn1Tag::fromByteArray(&untouched).isNull());
    EXPECT_EQ(untouched, hex("9F 80"));

    // Both tags have the number 0, so equality has to take account of null and not just of the
    // number.
    EXPECT_NE(Asn1Tag(), Asn1Tag(Asn1Tag::Universal, Asn1Tag::Primitive, 0));
    EXPECT_EQ(
        Asn1Tag::fromByteArray(hex("04")), Asn1Tag(Asn1Tag::Universal, Asn1Tag::Primitive, 4));
}

// Two kinds of refusal are told apart by the log. A complete form with an unsupported octet count
// (80, 83) is logged, while input that ends too early stays silent. 85 with four octets after it
// falls in the second group, as it announces five.
TEST(Asn1Length, ReadsTheSupportedFormsAndRefusesTheOthers)
{
    const struct
    {
        QByteArray octets;
        bool isNull;
        unsigned value;
        // A null pointer here means that nothing at all may be logged for the row.
        const char* logged;
    } cases[] = {
        { hex("7F"), false, 127, nullptr },
        { hex("81 80"), false, 128, nullptr },
        { hex("82 01 00"), false, 256, nullptr },
        { hex("84 00 01 00 00"), false, 65536, nullptr },
        { hex("84 FF FF FF FF"), false, 0xFFFFFFFFu, nullptr },
        { hex("80"), true, 0, "Unsupported Length octets number: 0" },
        { hex("83 01 02 03"), true, 0, "Unsupported Length octets number: 3" },
        { hex("82 01"), true, 0, nullptr },
        { hex("85 01 02 03 04"), true, 0, nullptr },
        { QByteArray(), true, 0, nullptr },
    };
    for (const auto& c : cases) {
        // A new capture per row keeps the message of one row out of the count of the next.
        LogCapture log;
        QByteArray bytes = c.octets;
        const Asn1Length length = Asn1Length::fromByteArray(&bytes);
        EXPECT_EQ(length.isNull(), c.isNull) << c.octets.toHex().constData();
        if (!c.isNull) {
            EXPECT_EQ(length.value(), c.value);
            // Each accepted row consists of length octets alone, so a successful read has to use
            // up the buffer; a refused one has to leave it complete.
            EXPECT_TRUE(bytes.isEmpty());
        } else {
            EXPECT_EQ(bytes, c.octets);
        }
        if (c.logged) {
            EXPECT_EQ(log.criticalCount(QString::fromLatin1(c.logged)), 1)
                << log.texts().join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(log.texts().isEmpty()) << c.octets.toHex().constData();
        }
    }
}

// Contents are read as signed: FF is -1, while 00 80 is 128 because the leading 00 keeps the sign
// bit clear. The last row has valid contents under the identifier of an ENUMERATED, which
// getInteger does not accept.
TEST(Asn1ArgList, ReadsIntegersOfOneTwoOrFourOctetsOnly)
{
    const struct
    {
        QByteArray element;
        bool ok;
        int value;
    } cases[] = {
        { hex("02 01 FF"), true, -1 },
        { hex("02 02 00 80"), true, 128 },
        { hex("02 04 FF FF FF FE"), true, -2 },
        { hex("02 04 80 00 00 00"), true, -2147483647 - 1 },
        { hex("02 03 00 80 00"), false, 0 },
        { hex("02 00"), false, 0 },
        { hex("02 05 00 00 00 00 01"), false, 0 },
        { hex("0A 01 05"), false, 0 },
    };
    for (const auto& c : cases) {
        // 4242 is the expected value of no row, so finding it afterwards proves that a refused
        // read did not write to the output.
        int value = 4242;
        EXPECT_EQ(listOf(c.element).getInteger(0, &value), c.ok) << c.element.toHex().constData();
        EXPECT_EQ(value, c.ok ? c.value : 4242) << c.element.toHex().constData();
    }
    int enumerated = 0;
    EXPECT_TRUE(listOf(hex("0A 01 31")).getEnumerated(0, &enumerated));
    EXPECT_EQ(enumerated, 49);
    int choice = 0;
    // The arguments are the index and then the tag number. The context tag replaces the INTEGER
    // identifier, but the contents follow the same rule, so 00 80 is again 128. The next check has
    // number 1 where 0 is asked for and is refused.
    EXPECT_TRUE(listOf(hex("80 02 00 80")).getSimpleChoice(0, 0, &choice));
    EXPECT_EQ(choice, 128);
    EXPECT_FALSE(listOf(hex("81 01 01")).getSimpleChoice(0, 0, &choice));
}

// One element of each kind goes into a list, and the reads below address them by position, 0 to 4.
// Keep the order of the appends when changing this test.
TEST(Asn1ArgList, TypedReadsCheckIndexIdentifierAndContents)
{
    Asn1ArgList list;
    list.appendBool(true);
    list.appendOctetString(QStringLiteral("h\u00e9"));
    list.appendSimpleChoice(7, QStringLiteral("mail"));
    Asn1ArgList inner;
    inner.appendInteger(5);
    list.appendSequence(inner);
    list.appendSequenceChoice(3, inner);
    ASSERT_EQ(list.size(), 5);

    bool flag = false;
    EXPECT_TRUE(list.getBool(0, &flag));
    EXPECT_TRUE(flag);
    QString text;
    EXPECT_TRUE(list.getOctetString(1, &text));
    EXPECT_EQ(text, QStringLiteral("h\u00e9"));
    QByteArray raw;
    EXPECT_TRUE(list.getOctetString(1, &raw));
    // The same element read as bytes gives the UTF-8 octets: the accented letter takes two, C3 A9.
    EXPECT_EQ(raw, hex("68 C3 A9"));
    EXPECT_TRUE(list.getSimpleChoice(2, 7, &text));
    EXPECT_EQ(text, QStringLiteral("mail"));
    EXPECT_FALSE(list.getSimpleChoice(2, 6, &text));
    Asn1ArgList read;
    EXPECT_TRUE(list.getSequence(3, &read));
    EXPECT_EQ(read.toByteArray(), hex("02 01 05"));
    // The contents would parse equally well as a set; the differing identifier, 30 against 31, is
    // what refuses the read.
    EXPECT_FALSE(list.getSet(3, &read));
    EXPECT_TRUE(list.getSequenceChoice(4, 3, &read));
    EXPECT_FALSE(list.getSequence(4, &read));

    // Three refusals share one sentinel: an index below the range, the first index past the end,
    // and a valid index whose element is a Boolean.
    QString untouched = QStringLiteral("kept");
    EXPECT_FALSE(list.getOctetString(-1, &untouched));
    EXPECT_FALSE(list.getOctetString(list.size(), &untouched));
    EXPECT_FALSE(list.getOctetString(0, &untouched));
    EXPECT_EQ(untouched, QStringLiteral("kept"));

    // The framing is complete here, yet a Boolean without a contents octet has no value to return.
    EXPECT_FALSE(listOf(hex("01 00")).getBool(0, &flag));

    // The flag decides whether the element's own header is included. No type is named in the call,
    // so this works for a sequence and for a context-tagged element alike.
    EXPECT_TRUE(list.getByteArray(3, true, &raw));
    EXPECT_EQ(raw, hex("30 03 02 01 05"));
    EXPECT_TRUE(list.getByteArray(3, false, &raw));
    EXPECT_EQ(raw, hex("02 01 05"));
    EXPECT_TRUE(list.getByteArray(4, true, &raw));
    EXPECT_EQ(raw, hex("A3 03 02 01 05"));

    list.clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.toByteArray().isEmpty());
}

TEST(Asn1ArgList, SplitsOnlyCompleteTopLevelElements)
{
    Asn1ArgList list;
    // The inner integer is part of the sequence's contents, so the split yields one element.
    EXPECT_TRUE(Asn1ArgList::fromByteArray(hex("30 03 02 01 05"), &list));
    EXPECT_EQ(list.size(), 1);
    // The output list is replaced, not extended: three elements, not four.
    EXPECT_TRUE(Asn1ArgList::fromByteArray(hex("02 01 01 04 00 30 00"), &list));
    EXPECT_EQ(list.size(), 3);

    Asn1ArgList kept;
    kept.appendNull();
    // Each input fails at another point: contents one octet short, an identifier without its
    // number, an unreadable length, a length far beyond the data, and a complete integer followed
    // by a lone identifier. The last shows that the split is all or nothing, since the good first
    // element does not reach the output.
    for (const QByteArray& bad : { hex("30 03 02 01"), hex("9F"), hex("04 80"),
             hex("04 84 FF FF FF FF 00"), hex("02 01 01 04") }) {
        LogCapture log;
        EXPECT_FALSE(Asn1ArgList::fromByteArray(bad, &kept)) << bad.toHex().constData();
        EXPECT_EQ(kept.toByteArray(), hex("05 00"));
        EXPECT_EQ(kept.size(), 1);
    }

    // Empty input is a valid list of no elements, and it clears the three left from before.
    EXPECT_TRUE(Asn1ArgList::fromByteArray(QByteArray(), &list));
    EXPECT_EQ(list.size(), 0);

    // The outer split does not look inside: the inner length runs past the sequence's end.
    Asn1ArgList outer;
    ASSERT_TRUE(Asn1ArgList::fromByteArray(hex("30 03 04 05 41 02 01 01"), &outer));
    EXPECT_EQ(outer.size(), 2);
    Asn1ArgList inner;
    // The octet string claims five octets while the sequence holds one more, so the error surfaces
    // when the contents are split. The integer after the sequence stays readable.
    EXPECT_FALSE(outer.getSequence(0, &inner));
    int value = 0;
    EXPECT_TRUE(outer.getInteger(1, &value));
    EXPECT_EQ(value, 1);
}
