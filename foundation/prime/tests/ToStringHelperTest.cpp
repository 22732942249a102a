/*
 * Checks the log text that value classes build with ToStringHelper: a class name, then the base
 * class's body and the appended entries in brackets. Probe classes at the top pass Q_FUNC_INFO for
 * the name and, in the derived one, the base's toString() result, so they show the whole path.
 * Parameterized cases then feed ready-made text to the same helper to pin down the null, base and
 * suffix rules, and oneEntry() sends single values through the typed overloads. The final test
 * renders long forms with and without a RenderBound, which acts through its lifetime and is not
 * passed to the code that renders.
 */
#include "foundation/prime/src/ToStringHelper.h"

#include "serialization/src/FlatSet.h"
#include "test_support/src/Printers.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

// Value classes written the way the system writes its own, so the class names come from this
// compiler's Q_FUNC_INFO texts.
class HostPortProbe
{
public:
    // A default-built probe stays null, and the other constructor is what clears the flag, even
    // for an empty host or port 0.
    HostPortProbe() = default;
    HostPortProbe(const QString& host, quint16 port)
        : m_isNull(false)
        , m_host(host)
        , m_port(port)
    { }

    QString toString() const
    {
        ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
        // The null flag has to be appended first. As the first entry of a text without a base it
        // is not printed as a field: true turns the body into Null and drops what follows, false
        // leaves no trace.
        helper.append(QStringLiteral("m_isNull"), m_isNull);
        helper.append(QStringLiteral("m_host"), m_host);
        helper.append(QStringLiteral("m_port"), m_port);
        return helper.toString();
    }

private:
    bool m_isNull = true;
    QString m_host;
    quint16 m_port = 0;
};

// Has no null flag, so its first entry is an ordinary one. Its toString() is virtual, which shows
// up in the Q_FUNC_INFO text and from there in the expected name.
class RoomDeletedProbe
{
public:
    virtual ~RoomDeletedProbe() = default;
    virtual QString toString() const
    {
        ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
        helper.append(QStringLiteral("m_roomId"), m_roomId);
        // Logs the count instead of the ids. The name keeps its ".size()", as the suffix that gets
        // dropped is ".toString()".
        helper.append(
            QStringLiteral("m_deletedAttachmentIds.size()"), m_deletedAttachmentIds.size());
        helper.append(QStringLiteral("m_usersToNotify"), m_usersToNotify);
        return helper.toString();
    }

    qint64 m_roomId = 12;
    QList<qint64> m_deletedAttachmentIds = { 100, 101, 102 };
    // Given out of order on purpose: the set is expected to print as {4,7,9}.
    FlatSet<qint64> m_usersToNotify = FlatSet<qint64>(QList<qint64> { 9, 4, 7 });
};

namespace probe_protocol {

// Serves as the nested value: its finished text, brackets included, becomes the value of one entry
// in Response.
class ResponseError
{
public:
    QString toString() const
    {
        ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
        helper.append(QStringLiteral("m_errorCode"), m_errorCode);
        helper.append(QStringLiteral("m_errorText"), m_errorText);
        return helper.toString();
    }

    int m_errorCode = 0;
    QString m_errorText;
};

class Response
{
public:
    virtual ~Response() = default;
    virtual QString toString() const
    {
        ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
        helper.append(QStringLiteral("m_isNull"), m_isNull);
        helper.append(QStringLiteral("m_requestId"), m_requestId);
        // The name is written as the expression that yields the value, and the helper drops the
        // ".toString()", so the log shows m_error=.
        helper.append(QStringLiteral("m_error.toString()"), m_error.toString());
        return helper.toString();
    }

    bool m_isNull = false;
    qint64 m_requestId = 7;
    ResponseError m_error;
};

// The derived half of the worked example. It appends just its own fields, and everything from
// Response arrives as text.
class ClearStorageCacheResponse : public Response
{
public:
    QString toString() const override
    {
        // The qualified call is needed: a plain toString() would dispatch back to this override
        // and recurse without end. The helper strips the name and brackets from the base text and
        // places the body ahead of the entries below.
        ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
        helper.append(QStringLiteral("m_ramUseInBytesBefore"), m_ramUseInBytesBefore);
        helper.append(QStringLiteral("m_ramUseInBytesAfter"), m_ramUseInBytesAfter);
        return helper.toString();
    }

    qint64 m_ramUseInBytesBefore = 1048576;
    qint64 m_ramUseInBytesAfter = 524288;
};

} // namespace probe_protocol

namespace {

TEST(ToStringHelperTest, WorkedExampleNamespacedClassWithBase)
{
    probe_protocol::ClearStorageCacheResponse response;
    // The qualified call skips virtual dispatch. The name is Response although the object is of
    // the derived class, because Q_FUNC_INFO names the function it is written in, not the object's
    // type.
    EXPECT_EQ(response.Response::toString(),
        QStringLiteral(
            "Response[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]"));
    EXPECT_EQ(response.toString(),
        QStringLiteral(
            "ClearStorageCacheResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
            "m_errorText=], m_ramUseInBytesBefore=1048576, m_ramUseInBytesAfter=524288]"));

    probe_protocol::ClearStorageCacheResponse nullResponse;
    // The flag is appended in Response, so Null replaces the base's request id and error there.
    // The derived class gets "Response[Null]" as base text and still appends its own fields after
    // it.
    nullResponse.m_isNull = true;
    nullResponse.m_ramUseInBytesBefore = 0;
    nullResponse.m_ramUseInBytesAfter = 0;
    EXPECT_EQ(nullResponse.Response::toString(), QStringLiteral("Response[Null]"));
    EXPECT_EQ(nullResponse.toString(),
        QStringLiteral(
            "ClearStorageCacheResponse[Null, m_ramUseInBytesBefore=0, m_ramUseInBytesAfter=0]"));
}

TEST(ToStringHelperTest, WorkedExampleClassesOutsideAnyNamespace)
{
    // Without a namespace there is no earlier "::" for the name to start after, so the return
    // type, and "virtual" where present, stay in front of the class name. The probes in
    // probe_protocol have one and print the bare name. Moving these two classes into a namespace
    // would change the expected texts.
    EXPECT_EQ(HostPortProbe(QStringLiteral("10.0.0.5"), 8443).toString(),
        QStringLiteral("QString HostPortProbe[m_host=10.0.0.5, m_port=8443]"));
    EXPECT_EQ(HostPortProbe().toString(), QStringLiteral("QString HostPortProbe[Null]"));
    EXPECT_EQ(RoomDeletedProbe().toString(),
        QStringLiteral(
            "virtual QString RoomDeletedProbe[m_roomId=12, m_deletedAttachmentIds.size()=3, "
            "m_usersToNotify={4,7,9}]"));
}

// One row for the helper: a base text and name and value pairs that are already text, so no typed
// overload takes part.
struct FormCase
{
    // Used as the test's name, so each label must be unique and hold just letters, digits or
    // underscores.
    const char* label;
    QString baseText;
    QList<std::pair<QString, QString>> entries;
    QString expected;
};

class ToStringHelperFormTest : public testing::TestWithParam<FormCase>
{
};

TEST_P(ToStringHelperFormTest, WritesLogForm)
{
    const FormCase& c = GetParam();
    ToStringHelper helper(QStringLiteral("C"), c.baseText);
    for (const auto& [name, value] : c.entries)
        helper.append(name, value);
    EXPECT_EQ(helper.toString(), c.expected);
}

// The flag rule needs the exact name m_isNull or isNull(), the first place and no base fields
// before it. Then only the exact value "true" gives Null, while "1" and "TRUE" are left out like
// "false". After Base[m_a=1] the same flag prints as a plain entry. A base text gives up its
// brackets only if it has a name before "[" and ends in "]", otherwise it goes in whole, and an
// empty body adds no separator. An entry without a name prints its value alone. Values are not
// escaped, so the text can't be parsed back reliably.
INSTANTIATE_TEST_SUITE_P(Cases, ToStringHelperFormTest,
    testing::Values(FormCase { "noEntries", QString(), {}, QStringLiteral("C[]") },
        FormCase { "nullFirst", QString(),
            { { QStringLiteral("m_isNull"), QStringLiteral("true") },
                { QStringLiteral("m_x"), QStringLiteral("1") } },
            QStringLiteral("C[Null]") },
        FormCase { "isNullAccessorFirst", QString(),
            { { QStringLiteral("isNull()"), QStringLiteral("true") } }, QStringLiteral("C[Null]") },
        FormCase { "nullFlagFalseLeftOut", QString(),
            { { QStringLiteral("m_isNull"), QStringLiteral("false") },
                { QStringLiteral("m_x"), QStringLiteral("1") } },
            QStringLiteral("C[m_x=1]") },
        FormCase { "nullFlagOneLeftOut", QString(),
            { { QStringLiteral("m_isNull"), QStringLiteral("1") } }, QStringLiteral("C[]") },
        FormCase { "isNullAccessorOtherLeftOut", QString(),
            { { QStringLiteral("isNull()"), QStringLiteral("TRUE") },
                { QStringLiteral("m_x"), QStringLiteral("1") } },
            QStringLiteral("C[m_x=1]") },
        FormCase { "isNullWithoutParensIsPlain", QString(),
            { { QStringLiteral("isNull"), QStringLiteral("true") } },
            QStringLiteral("C[isNull=true]") },
        FormCase { "nullFlagSecondIsPlain", QStringLiteral("Base[m_a=1]"),
            { { QStringLiteral("m_isNull"), QStringLiteral("true") } },
            QStringLiteral("C[m_a=1, m_isNull=true]") },
        FormCase { "nullFlagSecondFalse", QStringLiteral("Base[m_a=1]"),
            { { QStringLiteral("m_isNull"), QStringLiteral("false") } },
            QStringLiteral("C[m_a=1, m_isNull=false]") },
        FormCase { "nullBase", QStringLiteral("Response[Null]"),
            { { QStringLiteral("m_x"), QStringLiteral("0") } }, QStringLiteral("C[Null, m_x=0]") },
        FormCase { "emptyBaseBody", QStringLiteral("Base[]"),
            { { QStringLiteral("m_x"), QStringLiteral("0") } }, QStringLiteral("C[m_x=0]") },
        FormCase { "baseWithoutBrackets", QStringLiteral("plain text"),
            { { QStringLiteral("m_x"), QStringLiteral("0") } },
            QStringLiteral("C[plain text, m_x=0]") },
        FormCase { "baseStartingWithBracket", QStringLiteral("[a]"), {}, QStringLiteral("C[[a]]") },
        FormCase {
            "baseNotEndingWithBracket", QStringLiteral("B[a] x"), {}, QStringLiteral("C[B[a] x]") },
        FormCase { "nestedBase", QStringLiteral("B[m_e=E[m_a=1]]"), {},
            QStringLiteral("C[m_e=E[m_a=1]]") },
        FormCase { "toStringSuffixDropped", QString(),
            { { QStringLiteral("m_x.toString()"), QStringLiteral("v") } },
            QStringLiteral("C[m_x=v]") },
        FormCase { "toStringWithoutParensKept", QString(),
            { { QStringLiteral("m_x.toString"), QStringLiteral("v") } },
            QStringLiteral("C[m_x.toString=v]") },
        FormCase { "arrowToStringKept", QString(),
            { { QStringLiteral("m_p->toString()x"), QStringLiteral("v") } },
            QStringLiteral("C[m_p->toString()x=v]") },
        FormCase { "unnamedEntry", QString(),
            { { QString(), QStringLiteral("v") }, { QStringLiteral("n"), QStringLiteral("w") } },
            QStringLiteral("C[v, n=w]") },
        FormCase { "valuesNotEscaped", QString(),
            { { QStringLiteral("m_t"), QStringLiteral("a, b=[c]") } },
            QStringLiteral("C[m_t=a, b=[c]]") }),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.label); });

TEST(ToStringHelperTest, ExtractsBody)
{
    EXPECT_EQ(ToStringHelper::extractToStringBody(QStringLiteral("A[x]")), QStringLiteral("x"));
    EXPECT_EQ(ToStringHelper::extractToStringBody(QStringLiteral("A[]")), QString());
    // A body is taken out only when a name stands before the first bracket and the text ends with
    // the closing one. If either is lacking, the whole text comes back unchanged, so a base text
    // in another form is still logged in full.
    EXPECT_EQ(ToStringHelper::extractToStringBody(QStringLiteral("[x]")), QStringLiteral("[x]"));
    EXPECT_EQ(ToStringHelper::extractToStringBody(QStringLiteral("A[x")), QStringLiteral("A[x"));
    EXPECT_EQ(ToStringHelper::extractToStringBody(QStringLiteral("A]")), QStringLiteral("A]"));
}

// Renders one entry through a typed overload.
template <typename T> QString oneEntry(const T& value)
{
    // The argument's static type picks the append overload, so callers choose what they test by
    // the type they pass. The fixed names C and v leave the value as the one part that varies.
    ToStringHelper helper(QStringLiteral("C"), QString());
    helper.append(QStringLiteral("v"), value);
    return helper.toString();
}

TEST(ToStringHelperTest, TypedOverloads)
{
    // Bytes print as lowercase hex, two digits each, and the leading zero byte doesn't end the
    // text.
    EXPECT_EQ(oneEntry(QByteArray::fromHex("00ab")), QStringLiteral("C[v=00ab]"));
    EXPECT_EQ(oneEntry(QByteArray()), QStringLiteral("C[v=]"));
    // The literal is split because a hex escape takes in every hex digit that follows: "\x9fe"
    // would be read as one escape. The bytes are UTF-8 and must be decoded as such, c3 bc to u00fc
    // and c3 9f to u00df.
    EXPECT_EQ(oneEntry("Gr\xc3\xbc\xc3\x9f"
                       "e"),
        QString::fromUtf8("C[v=Gr\u00fc\u00dfe]"));
    // A null pointer prints as an empty value. Character pointers also convert to bool more
    // readily than to QString, so these checks would show "true" or "false" if the bool overload
    // took them.
    EXPECT_EQ(oneEntry(static_cast<const char*>(nullptr)), QStringLiteral("C[v=]"));
    EXPECT_EQ(oneEntry(""), QStringLiteral("C[v=]"));
    EXPECT_EQ(oneEntry(true), QStringLiteral("C[v=true]"));
    EXPECT_EQ(oneEntry(false), QStringLiteral("C[v=false]"));
    EXPECT_EQ(oneEntry(QMap<QString, QString>()), QStringLiteral("C[v={}]"));
    // Map entries come out in key order, whatever the order of insertion, and are separated by a
    // comma and a blank. The integer lists further down have a comma alone.
    EXPECT_EQ(oneEntry(QMap<QString, QString> { { QStringLiteral("b"), QStringLiteral("2") },
                  { QStringLiteral("a"), QStringLiteral("1") } }),
        QStringLiteral("C[v={a=1, b=2}]"));
    EXPECT_EQ(oneEntry(QSize(640, 480)), QStringLiteral("C[v=QSize[640x480]]"));
    // A default QSize is invalid with both sides at -1, and it prints these numbers rather than
    // Null.
    EXPECT_EQ(oneEntry(QSize()), QStringLiteral("C[v=QSize[-1x-1]]"));
}

// Each width is tried at or near an end of its range, so a narrowing or a change of sign on the
// way to the text would show. The 8-bit types are character types in C++ and could otherwise print
// as characters.
TEST(ToStringHelperTest, IntegersPrintAsNumbersNotBooleans)
{
    EXPECT_EQ(oneEntry(qint8(-128)), QStringLiteral("C[v=-128]"));
    EXPECT_EQ(oneEntry(quint8(255)), QStringLiteral("C[v=255]"));
    EXPECT_EQ(oneEntry(qint16(-32768)), QStringLiteral("C[v=-32768]"));
    EXPECT_EQ(oneEntry(quint16(65535)), QStringLiteral("C[v=65535]"));
    EXPECT_EQ(oneEntry(qint32(-2)), QStringLiteral("C[v=-2]"));
    EXPECT_EQ(oneEntry(quint32(4294967295u)), QStringLiteral("C[v=4294967295]"));
    EXPECT_EQ(
        oneEntry(std::numeric_limits<qint64>::min()), QStringLiteral("C[v=-9223372036854775808]"));
    // The largest quint64 does not fit a signed 64-bit value, where it would turn into -1.
    EXPECT_EQ(
        oneEntry(std::numeric_limits<quint64>::max()), QStringLiteral("C[v=18446744073709551615]"));
    EXPECT_EQ(oneEntry(qsizetype(3)), QStringLiteral("C[v=3]"));
    // size_t can be a different type from quint64 even at the same width, so this line also checks
    // that the call compiles without ambiguity.
    EXPECT_EQ(oneEntry(size_t(4)), QStringLiteral("C[v=4]"));
    // 0 and 1 are the values that a bool overload would turn into "false" and "true".
    EXPECT_EQ(oneEntry(0), QStringLiteral("C[v=0]"));
    EXPECT_EQ(oneEntry(1), QStringLiteral("C[v=1]"));
}

TEST(ToStringHelperTest, ListsAndSetsOfIntegers)
{
    EXPECT_EQ(oneEntry(QList<qint64>()), QStringLiteral("C[v={}]"));
    EXPECT_EQ(oneEntry(QList<qint64> { -1, 5 }), QStringLiteral("C[v={-1,5}]"));
    // A list keeps its order and its duplicates, while the set below prints the same kind of input
    // sorted and with the second 5 gone.
    EXPECT_EQ(oneEntry(QList<qint64> { 5, -1, 5 }), QStringLiteral("C[v={5,-1,5}]"));
    // 65 is the code of the letter A, so it shows whether 8-bit elements print as numbers inside a
    // list too.
    EXPECT_EQ(oneEntry(QList<qint8> { -3, 65 }), QStringLiteral("C[v={-3,65}]"));
    EXPECT_EQ(oneEntry(QList<quint8> { 200, 65 }), QStringLiteral("C[v={200,65}]"));
    EXPECT_EQ(oneEntry(QList<qint16> { -300 }), QStringLiteral("C[v={-300}]"));
    EXPECT_EQ(oneEntry(QList<quint32> { 4294967295u }), QStringLiteral("C[v={4294967295}]"));
    EXPECT_EQ(oneEntry(QList<int> { 1, 2 }), QStringLiteral("C[v={1,2}]"));

    EXPECT_EQ(oneEntry(FlatSet<qint64>()), QStringLiteral("C[v={}]"));
    EXPECT_EQ(
        oneEntry(FlatSet<qint64>(QList<qint64> { 5, -5, 0, 5 })), QStringLiteral("C[v={-5,0,5}]"));
    EXPECT_EQ(oneEntry(FlatSet<qint8>(QList<qint8> { 66, 65 })), QStringLiteral("C[v={65,66}]"));
    EXPECT_EQ(oneEntry(FlatSet<qint16>(QList<qint16> { 2, 1 })), QStringLiteral("C[v={1,2}]"));
    EXPECT_EQ(oneEntry(FlatSet<quint32>(QList<quint32> { 3, 1 })), QStringLiteral("C[v={1,3}]"));
}

TEST(ToStringHelperTest, SuffixRuleAppliesToTypedOverloads)
{
    // The suffix is cut from the name whatever the value's type, so a bool, an integer and a list
    // all follow the rule seen with text values.
    ToStringHelper helper(QStringLiteral("C"), QString());
    helper.append(QStringLiteral("m_a.toString()"), true);
    helper.append(QStringLiteral("m_b.toString()"), qint64(3));
    helper.append(QStringLiteral("m_c.toString()"), QList<qint64> { 1 });
    EXPECT_EQ(helper.toString(), QStringLiteral("C[m_a=true, m_b=3, m_c={1}]"));
}

} // namespace

// Under a RenderBound every kind of long entry, a long list of entries and a long list body
// render no further than a little past the bound, and what they render is the beginning of the
// unbounded form: a cut at the bound cannot tell them apart.
TEST(ToStringHelperTest, RenderBoundStopsEachLongEntryWithTheSameBeginning)
{
    constexpr qsizetype kBound = 100;
    // The upper limit for a bounded text: the bound, the helper's own margin, and 64 characters of
    // slack for what may come on top of these.
    constexpr qsizetype kMost = kBound + ToStringHelper::RenderMargin + 64;
    // Declared before the cases because their lambdas capture ids and map by reference and run
    // later, in the loop.
    const QList<qint64> ids(100000, 123456789);
    QMap<QString, QString> map;
    for (int i = 0; i < 10000; ++i)
        map.insert(QString::number(i), QStringLiteral("value"));
    struct Case
    {
        const char* name;
        // A callable rather than a finished text, since each form must be rendered twice, once
        // without a bound and once under it.
        std::function<QString()> form;
    };
    const Case cases[] = {
        { "bytes",
            [] {
                // A million bytes would give two million hex digits, so the bound has to act while
                // the value is being converted.
                ToStringHelper helper(QStringLiteral("Probe"), QString());
                helper.append(QStringLiteral("m_data"), QByteArray(1000000, '\x5a'));
                return helper.toString();
            } },
        { "text",
            [] {
                ToStringHelper helper(QStringLiteral("Probe"), QString());
                helper.append(QStringLiteral("m_text"), QString(1000000, QLatin1Char('t')));
                return helper.toString();
            } },
        { "ids",
            [&ids] {
                ToStringHelper helper(QStringLiteral("Probe"), QString());
                helper.append(QStringLiteral("m_ids"), ids);
                return helper.toString();
            } },
        { "map",
            [&map] {
                ToStringHelper helper(QStringLiteral("Probe"), QString());
                helper.append(QStringLiteral("m_map"), map);
                return helper.toString();
            } },
        { "many entries",
            [] {
                ToStringHelper helper(QStringLiteral("Probe"), QString());
                // No single entry is long here. The bound has to count the text gathered so far,
                // not the size of each value.
                for (int i = 0; i < 10000; ++i)
                    helper.append(QStringLiteral("m_field"), i);
                return helper.toString();
            } },
        { "list body",
            [&ids] {
                // Goes around the helper object: joinBounded() is static and has to find the
                // current bound by itself. The opening name and closing bracket are added outside
                // it and count toward the slack in kMost.
                return QStringLiteral("ProbeList[")
                    + ToStringHelper::joinBounded(
                        ids, QLatin1String(", "), [](qint64 id) { return QString::number(id); })
                    + QLatin1Char(']');
            } },
        { "cut base under a shorter name",
            [] {
                // The base name has 36 characters and the derived one has 1. A base text cut right
                // at 100 would shrink to 65 under the new name, and m_last would then follow
                // inside the part that is compared. The base therefore has to be rendered some way
                // past the bound.
                ToStringHelper base(
                    QStringLiteral("AVeryLongBaseClassNameOfSomeResponse"), QString());
                base.append(QStringLiteral("m_text"), QString(1000000, QLatin1Char('b')));
                ToStringHelper derived(QStringLiteral("D"), base.toString());
                derived.append(QStringLiteral("m_last"), 1);
                return derived.toString();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString full = c.form();
        QString bounded;
        {
            // The bound holds from here to the end of the block. The full form above must be
            // rendered before it, or both texts would be cut.
            const ToStringHelper::RenderBound bound(kBound);
            bounded = c.form();
        }
        // Guards the checks below: if the full text were within the limit anyway, a bound that did
        // nothing would pass. ASSERT ends the whole test here.
        ASSERT_GT(full.size(), kMost);
        // The bounded text must be longer than the bound, not equal to it, so that whoever cuts at
        // 100 can see that more follows.
        EXPECT_GT(bounded.size(), kBound);
        EXPECT_LE(bounded.size(), kMost);
        // Compares the first 101 characters. What comes after them may differ from the full form,
        // as rendering stops there.
        EXPECT_TRUE(full.startsWith(bounded.left(kBound + 1)))
            << bounded.left(kBound + 1).toStdString();
    }
    // Without a bound, and after the bound's end, the whole form is rendered again.
    ToStringHelper helper(QStringLiteral("Probe"), QString());
    helper.append(QStringLiteral("m_data"), QByteArray(1000, '\x01'));
    // 1000 bytes give 2000 hex digits, plus the 14 characters of the frame: 2014 in all, far past
    // the earlier bound of 100.
    EXPECT_EQ(helper.toString().size(), QStringLiteral("Probe[m_data=]").size() + 2000);
}
