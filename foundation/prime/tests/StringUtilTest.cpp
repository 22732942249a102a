/*
 * Pins the results of string helpers for trimming, hashing, lines, HTML, resources, class names,
 * word splitting and edit distance. Cases that differ only in their data run through parameterized
 * tests or local tables. Two probe classes supply real function signatures beside the typed-in
 * ones. QString treats null and empty as equal, so isNull() is checked separately where the
 * difference counts, and a LogCapture surrounds calls whose critical messages matter.
 */
#include "foundation/prime/src/StringUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QResource>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// Signature texts must come from this compiler, so the probes stand at global scope and in a
// named namespace the way the system's own classes do.
class SignatureProbe
{
public:
    // Q_FUNC_INFO names the function it stands in, so each probe has to use it in its own body.
    QString toString() const { return QString::fromUtf8(Q_FUNC_INFO); }
    virtual QString virtualToString() const { return QString::fromUtf8(Q_FUNC_INFO); }
    // The argument only adds a parameter list to the signature; its value is not used.
    static QString instance(int) { return QString::fromUtf8(Q_FUNC_INFO); }
    virtual ~SignatureProbe() = default;
};

namespace signature_probe_impl {

class WorkerThread
{
public:
    // The constructor's signature can be had only while it runs, so it is stored for the test to
    // read later.
    WorkerThread() { m_constructorSignature = QString::fromUtf8(Q_FUNC_INFO); }
    virtual QString toString() const { return QString::fromUtf8(Q_FUNC_INFO); }
    virtual ~WorkerThread() = default;

    QString m_constructorSignature;
};

} // namespace signature_probe_impl

namespace {

const QString kNull;

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

struct TrimCase
{
    const char* label;
    // A callable and not plain arguments, because the cases call different functions, with and
    // without a character set.
    std::function<QString()> call;
    QString expected;
    // Needed beside `expected`, since a null QString equals an empty one and the comparison alone
    // would not tell them apart.
    bool expectNull;
};

class StringUtilTrimTest : public testing::TestWithParam<TrimCase>
{
};

TEST_P(StringUtilTrimTest, GivesExpectedText)
{
    const TrimCase& c = GetParam();
    const QString result = c.call();
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(result.isNull(), c.expectNull);
}

// A text trimmed down to nothing comes back null, even when the input was empty but not null.
// Without a set, Unicode blanks such as the no-break space go as well. The second argument is a
// set of characters, not a prefix or suffix: "xab.ba" with "ab" loses "a", then "b", and stops at
// the dot, giving "xab.". An empty set removes nothing, not even blanks.
INSTANTIATE_TEST_SUITE_P(Cases, StringUtilTrimTest,
    testing::Values(
        TrimCase { "leftEmpty", [] { return StringUtil::trimmedLeft(QStringLiteral("")); },
            QString(), true },
        TrimCase { "leftBlanks", [] { return StringUtil::trimmedLeft(QStringLiteral("   ")); },
            QString(), true },
        TrimCase { "leftTabBlank", [] { return StringUtil::trimmedLeft(QStringLiteral("\t x ")); },
            QStringLiteral("x "), false },
        TrimCase { "leftNbsp", [] { return StringUtil::trimmedLeft(text("\u00a0\u2003x")); },
            QStringLiteral("x"), false },
        TrimCase { "rightBlanks", [] { return StringUtil::trimmedRight(QStringLiteral(" \n")); },
            QString(), true },
        TrimCase { "rightKeepsLeft",
            [] { return StringUtil::trimmedRight(QStringLiteral(" x \r\n")); },
            QStringLiteral(" x"), false },
        TrimCase { "setBothSides",
            [] { return StringUtil::trimmed(QStringLiteral("--a-b--"), QStringLiteral("-")); },
            QStringLiteral("a-b"), false },
        TrimCase { "setLeftAll",
            [] { return StringUtil::trimmedLeft(QStringLiteral("aaa"), QStringLiteral("a")); },
            QString(), true },
        TrimCase { "setLeftEmpty",
            [] { return StringUtil::trimmedLeft(QString(), QStringLiteral("a")); }, QString(),
            true },
        TrimCase { "setRight",
            [] { return StringUtil::trimmedRight(QStringLiteral("xab.ba"), QStringLiteral("ab")); },
            QStringLiteral("xab."), false },
        TrimCase { "setRightAll",
            [] { return StringUtil::trimmedRight(QStringLiteral("abba"), QStringLiteral("ab")); },
            QString(), true },
        TrimCase { "emptySetKeepsText",
            [] { return StringUtil::trimmed(QStringLiteral(" x "), QString()); },
            QStringLiteral(" x "), false }),
    [](const testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.label); });

TEST(StringUtilTest, ContainsAndCaseInsensitiveComparison)
{
    EXPECT_TRUE(StringUtil::contains(QStringLiteral("abc"), QLatin1Char('b')));
    EXPECT_FALSE(StringUtil::contains(QStringLiteral("abc"), QLatin1Char('B')));
    // An empty set has no character to find, so the answer is false and not trivially true.
    EXPECT_FALSE(StringUtil::containsAnyOfChars(QStringLiteral("abc"), QString()));
    EXPECT_TRUE(StringUtil::containsAnyOfChars(QStringLiteral("abc"), QStringLiteral("xyc")));
    EXPECT_FALSE(StringUtil::containsAnyOfChars(QStringLiteral("abc"), QStringLiteral("xyz")));
    EXPECT_TRUE(
        StringUtil::equalsCaseInsensitive(QStringLiteral("HeLLo"), QStringLiteral("hello")));
    // Case folding has to reach letters beyond ASCII.
    EXPECT_TRUE(StringUtil::equalsCaseInsensitive(text("\u00c4rger"), text("\u00e4RGER")));
    EXPECT_FALSE(
        StringUtil::equalsCaseInsensitive(QStringLiteral("hello"), QStringLiteral("hell")));
}

TEST(StringUtilTest, HashesFollowTheTimes31Recurrence)
{
    EXPECT_EQ(StringUtil::hashCode(QString()), 0);
    EXPECT_EQ(StringUtil::int64HashCode(QString()), 0);
    // 97 * 961 + 98 * 31 + 99 = 96354 fits 32 bits, so both hash widths agree here.
    EXPECT_EQ(StringUtil::hashCode(QStringLiteral("abc")), 96354);
    EXPECT_EQ(StringUtil::int64HashCode(QStringLiteral("abc")), 96354);
    // This word hashes to the smallest int. It is written as a difference because 2147483648 does
    // not fit int, so negating that literal would give a wider type.
    EXPECT_EQ(StringUtil::hashCode(QStringLiteral("polygenelubricants")), -2147483647 - 1);
    // Units above 0x7FFF count unsigned.
    EXPECT_EQ(StringUtil::hashCode(text("\uffff")), 65535);
    // The 64-bit form does not wrap where the 32-bit one does.
    EXPECT_EQ(StringUtil::int64HashCode(QStringLiteral("polygenelubricants")),
        Q_INT64_C(6153153060169318400));
}

TEST(StringUtilTest, SplitsAndJoinsLines)
{
    // "\r\n" counts as one break and a lone "\r" also ends a line. The break at the end leaves a
    // last empty line, hence four elements.
    EXPECT_EQ(StringUtil::splitTextToLines(QStringLiteral("a\r\nb\rc\n")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QString() }));
    // An empty text is one empty line, not an empty list.
    EXPECT_EQ(StringUtil::splitTextToLines(QString()), QStringList { QString() });
    EXPECT_EQ(StringUtil::splitTextToLines(QStringLiteral("\n\n")),
        (QStringList { QString(), QString(), QString() }));
    // The line feed stands only between lines, with none after the last.
    EXPECT_EQ(StringUtil::joinLinesToText({ QStringLiteral("a"), QString(), QStringLiteral("b") }),
        QStringLiteral("a\n\nb"));
    // Lines are judged after trimming, so a line of blanks is dropped just like an empty one.
    EXPECT_EQ(StringUtil::splitTextToTrimmedNonBlankLines(QStringLiteral("  a \r\n\r\n b")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_TRUE(StringUtil::splitTextToTrimmedNonBlankLines(QStringLiteral(" \r\t\n")).isEmpty());
}

TEST(StringUtilTest, HtmlHelpers)
{
    // The non-breaking space reference becomes an ordinary blank.
    EXPECT_EQ(StringUtil::fromHtmlEscaped(QStringLiteral("&lt;b&gt; &amp;&nbsp;x")),
        QStringLiteral("<b> & x"));
    // Numeric references stay as they are; only the named one is decoded.
    EXPECT_EQ(
        StringUtil::fromHtmlEscaped(QStringLiteral("&#39;&quot;")), QStringLiteral("&#39;\""));
    // One pass per reference in order: "&amp;lt;" becomes "&lt;", not "<".
    EXPECT_EQ(StringUtil::fromHtmlEscaped(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
    // Reference names are case-sensitive.
    EXPECT_EQ(StringUtil::fromHtmlEscaped(QStringLiteral("&LT;")), QStringLiteral("&LT;"));

    // Each tag leaves a blank behind, so words on either side of a tag do not run together.
    EXPECT_EQ(
        StringUtil::htmlToPlainText(QStringLiteral("<p>Hello</p>")), QStringLiteral(" Hello "));
    // The blank from "</b>", the two line feeds and the blank from "<i>" collapse into one.
    EXPECT_EQ(StringUtil::htmlToPlainText(QStringLiteral("<b>Hi</b>\n\n<i>there</i>")),
        QStringLiteral(" Hi there "));
    // References are not decoded here; that is left to fromHtmlEscaped().
    EXPECT_EQ(
        StringUtil::htmlToPlainText(QStringLiteral("a &amp;\t b")), QStringLiteral("a &amp; b"));
}

TEST(StringUtilTest, LoadFromResource)
{
    // A preset text, to show that a failed load does not clear the output.
    QString out = QStringLiteral("untouched");
    {
        // The block ends the capture before the loads that should succeed.
        test_support::LogCapture log;
        EXPECT_FALSE(StringUtil::loadFromResource(QStringLiteral(":/no/such/file.txt"), &out));
        EXPECT_EQ(log.texts(QtCriticalMsg),
            QStringList { QStringLiteral(
                "Cannot load QString by resourcePathName= \":/no/such/file.txt\"") });
    }
    EXPECT_EQ(out, QStringLiteral("untouched"));

    ASSERT_TRUE(StringUtil::loadFromResource(QStringLiteral(":/prime_tests/plain.txt"), &out));
    // Letters beyond ASCII and the final line feed must survive: the content is read as UTF-8 and
    // not trimmed.
    EXPECT_EQ(out, text("Gr\u00fc\u00dfe, \u4e16\u754c\n"));
    // Makes sure that the resource really is stored compressed; otherwise the load below would
    // pass without unpacking anything.
    ASSERT_EQ(QResource(QStringLiteral(":/prime_tests/large.txt")).compressionAlgorithm(),
        QResource::ZlibCompression);
    ASSERT_TRUE(StringUtil::loadFromResource(QStringLiteral(":/prime_tests/large.txt"), &out));
    // 200 lines of 26 characters, 5200 in all, so a result cut short would show.
    EXPECT_EQ(out, QString(QStringLiteral("compressible line of text\n")).repeated(200));
}

TEST(StringUtilTest, ReversesUtf16Units)
{
    EXPECT_EQ(StringUtil::reversed(text("ab\u00e9")), text("\u00e9ba"));
    EXPECT_EQ(StringUtil::reversed(QString()), QString());
    // One character outside the basic plane takes two UTF-16 units. Reversal works on units, so it
    // swaps the two halves and the result is no longer that character.
    const QString pair = text("\U0001F600");
    // Stops the test before at(1) would read past the end.
    ASSERT_EQ(pair.size(), 2);
    const QString swapped = StringUtil::reversed(pair);
    EXPECT_EQ(swapped.at(0), pair.at(1));
    EXPECT_EQ(swapped.at(1), pair.at(0));
}

struct ClassNameCase
{
    const char* label;
    QString signature;
    QString shortName;
    // Everything in front of the last "::" that separates the method, with keywords and return
    // type still on it.
    QString fullName;
};

class StringUtilClassNameTest : public testing::TestWithParam<ClassNameCase>
{
};

// Runs both functions on the same signature, because they share the split at "::" and differ only
// in how much they keep. Valid signatures must not log anything critical.
TEST_P(StringUtilClassNameTest, TakesNamesFromSignature)
{
    const ClassNameCase& c = GetParam();
    test_support::LogCapture log;
    EXPECT_EQ(StringUtil::shortClassNameFromFullMethodName(c.signature), c.shortName);
    EXPECT_EQ(StringUtil::fullClassNameFromFullMethodName(c.signature), c.fullName);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

// "QString a::b::C::f() const" gives "QString a::b::C" in full and "C" in short. A class outside
// any namespace has just one "::", so nothing separates it from the return type and even the short
// name keeps it: "QString HostPort". Constructors have no return type, so their full name is
// clean. Empty parts are skipped, so "a::::b::::f()" gives "a::b".
INSTANTIATE_TEST_SUITE_P(Cases, StringUtilClassNameTest,
    testing::Values(
        ClassNameCase { "namespacedVirtual",
            text("virtual QString client_server_protocol::Response::toString() const"),
            text("Response"), text("virtual QString client_server_protocol::Response") },
        ClassNameCase { "clearStorageCache",
            text("virtual QString client_server_protocol::ClearStorageCacheResponse::toString() "
                 "const"),
            text("ClearStorageCacheResponse"),
            text("virtual QString client_server_protocol::ClearStorageCacheResponse") },
        ClassNameCase { "globalClass", text("QString HostPort::toString() const"),
            text("QString HostPort"), text("QString HostPort") },
        ClassNameCase { "globalVirtual",
            text("virtual QString RoomUpdatedEngineEvent::toString() const"),
            text("virtual QString RoomUpdatedEngineEvent"),
            text("virtual QString RoomUpdatedEngineEvent") },
        ClassNameCase { "constructor",
            text("tcp_connection_impl::TcpSocketWorkerThread::TcpSocketWorkerThread()"),
            text("TcpSocketWorkerThread"), text("tcp_connection_impl::TcpSocketWorkerThread") },
        ClassNameCase { "staticInstance",
            text("static RoomsDisplayNamesWatcher* RoomsDisplayNamesWatcher::instance(Engine*)"),
            text("static RoomsDisplayNamesWatcher* RoomsDisplayNamesWatcher"),
            text("static RoomsDisplayNamesWatcher* RoomsDisplayNamesWatcher") },
        ClassNameCase { "deepNamespace", text("QString a::b::C::f() const"), text("C"),
            text("QString a::b::C") },
        ClassNameCase { "emptyPartsSkipped", text("a::::b::::f()"), text("b"), text("a::b") },
        ClassNameCase { "udpThread",
            text("udp_datagram_processor_impl::UdpDatagramProcessorThread::"
                 "UdpDatagramProcessorThread(QObject*)"),
            text("UdpDatagramProcessorThread"),
            text("udp_datagram_processor_impl::UdpDatagramProcessorThread") }),
    [](const testing::TestParamInfo<ClassNameCase>& info) {
        return std::string(info.param.label);
    });

// A signature needs at least one non-empty part in front of the method. "main" has no "::" at all,
// and "::f()" has only an empty part before it, so both give null names.
TEST(StringUtilTest, ClassNameOfBadSignatureLogsAndGivesNull)
{
    struct BadCase
    {
        QString signature;
        QString message;
    };
    const QList<BadCase> cases = {
        { QString(), QStringLiteral("fullMethodName is empty") },
        { QStringLiteral(""), QStringLiteral("fullMethodName is empty") },
        { QStringLiteral("main"), QStringLiteral("Wrong fullMethodName: \"main\"") },
        { QStringLiteral("::f()"), QStringLiteral("Wrong fullMethodName: \"::f()\"") },
    };
    for (const BadCase& c : cases) {
        test_support::LogCapture log;
        const QString shortName = StringUtil::shortClassNameFromFullMethodName(c.signature);
        const QString fullName = StringUtil::fullClassNameFromFullMethodName(c.signature);
        EXPECT_TRUE(shortName.isNull()) << c.message.toStdString();
        EXPECT_TRUE(fullName.isNull()) << c.message.toStdString();
        // The same message is expected twice, since the short and the full function each log once.
        EXPECT_EQ(log.texts(QtCriticalMsg), (QStringList { c.message, c.message }));
    }
}

TEST(StringUtilTest, ClassNamesFromThisCompilersSignatures)
{
    SignatureProbe probe;
    // Checks the compiler's own wording first: if this fails, the failures below may come from the
    // signature format and not from the name functions.
    EXPECT_EQ(probe.toString(), QStringLiteral("QString SignatureProbe::toString() const"));
    // At global scope there is only one "::", so the return type stays in the short name.
    EXPECT_EQ(StringUtil::shortClassNameFromFullMethodName(probe.toString()),
        QStringLiteral("QString SignatureProbe"));
    EXPECT_EQ(StringUtil::shortClassNameFromFullMethodName(probe.virtualToString()),
        QStringLiteral("virtual QString SignatureProbe"));
    EXPECT_EQ(StringUtil::fullClassNameFromFullMethodName(SignatureProbe::instance(0)),
        QStringLiteral("static QString SignatureProbe"));

    signature_probe_impl::WorkerThread worker;
    // With a namespace in front, the short name is the bare class name.
    EXPECT_EQ(StringUtil::shortClassNameFromFullMethodName(worker.m_constructorSignature),
        QStringLiteral("WorkerThread"));
    EXPECT_EQ(StringUtil::fullClassNameFromFullMethodName(worker.m_constructorSignature),
        QStringLiteral("signature_probe_impl::WorkerThread"));
    // The namespace part takes "virtual" and the return type with it, so the short name is bare
    // here too.
    EXPECT_EQ(StringUtil::shortClassNameFromFullMethodName(worker.toString()),
        QStringLiteral("WorkerThread"));
}

TEST(StringUtilTest, ListWideHelpers)
{
    // One element with blanks on both sides, one empty and one with a leading tab, so every helper
    // has something to change and something to keep.
    const QStringList list = { QStringLiteral(" Ab "), QString(), QStringLiteral("\tc") };
    // Changing case leaves blanks alone and keeps the empty element, so positions in the list stay
    // the same.
    EXPECT_EQ(StringUtil::toLowerAll(list),
        (QStringList { QStringLiteral(" ab "), QString(), QStringLiteral("\tc") }));
    EXPECT_EQ(StringUtil::toUpperAll(list),
        (QStringList { QStringLiteral(" AB "), QString(), QStringLiteral("\tC") }));
    // Trimming keeps the empty element too; only removeEmptyStrings() shortens the list.
    EXPECT_EQ(StringUtil::trimmedAll(list),
        (QStringList { QStringLiteral("Ab"), QString(), QStringLiteral("c") }));
    EXPECT_EQ(StringUtil::trimmedLeftAll(list),
        (QStringList { QStringLiteral("Ab "), QString(), QStringLiteral("c") }));
    EXPECT_EQ(StringUtil::trimmedRightAll(list),
        (QStringList { QStringLiteral(" Ab"), QString(), QStringLiteral("\tc") }));
    // Elements are tested as they are, without trimming, and the rest keep their blanks.
    EXPECT_EQ(StringUtil::removeEmptyStrings(list),
        (QStringList { QStringLiteral(" Ab "), QStringLiteral("\tc") }));
}

TEST(StringUtilTest, SplitsCamelCaseOnlyAtLowerToUpper)
{
    struct Case
    {
        QString identifier;
        QStringList words;
    };
    // A break comes only where a lower-case letter is directly followed by an upper-case one.
    // "parseXMLFile" breaks between "e" and "X" but not inside "XMLFile", where capitals follow
    // each other. In "abc1Def" the digit stands between the two letters, so there is no break.
    // Letters beyond ASCII count as well, and an empty identifier gives no words instead of one
    // empty word.
    const QList<Case> cases = {
        { QStringLiteral("UserPropertyKey"),
            { QStringLiteral("User"), QStringLiteral("Property"), QStringLiteral("Key") } },
        { QStringLiteral("already"), { QStringLiteral("already") } },
        { QStringLiteral("parseXMLFile"), { QStringLiteral("parse"), QStringLiteral("XMLFile") } },
        { QStringLiteral("abc1Def"), { QStringLiteral("abc1Def") } },
        { QStringLiteral("FirstName"), { QStringLiteral("First"), QStringLiteral("Name") } },
        { text("\u00e4\u00d6x"), { text("\u00e4"), text("\u00d6x") } },
        { QString(), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::splitCamelCase(c.identifier), c.words) << c.identifier.toStdString();
    EXPECT_EQ(StringUtil::splitCamelCase(QStringLiteral("FirstName")).join(QLatin1Char(' ')),
        QStringLiteral("First Name"));
}

TEST(StringUtilTest, DamerauLevenshteinDistance)
{
    struct Case
    {
        QString a;
        QString b;
        int distance;
    };
    // Swapping two neighbours costs 1, as for "abcd" and "abdc". "flaw" to "lawn" drops the "f"
    // and adds an "n". "abc" to "ca" costs 3, not 2: a swapped pair may not be edited again, so
    // swapping first and then inserting "b" between the two is not allowed.
    const QList<Case> cases = {
        { QString(), QStringLiteral("abc"), 3 },
        { QStringLiteral("abc"), QString(), 3 },
        { QString(), QString(), 0 },
        { QStringLiteral("flaw"), QStringLiteral("lawn"), 2 },
        { QStringLiteral("abcd"), QStringLiteral("abdc"), 1 },
        { QStringLiteral("ca"), QStringLiteral("ac"), 1 },
        { QStringLiteral("abc"), QStringLiteral("ca"), 3 },
        { QStringLiteral("kitten"), QStringLiteral("sitting"), 3 },
        { QStringLiteral("same"), QStringLiteral("same"), 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtil::damerauLevenshteinDistance(c.a, c.b), c.distance)
            << c.a.toStdString() << " / " << c.b.toStdString();
        // The distance must be the same in both directions.
        EXPECT_EQ(StringUtil::damerauLevenshteinDistance(c.b, c.a), c.distance)
            << c.b.toStdString() << " / " << c.a.toStdString();
    }
}

struct SubstringCase
{
    const char* label;
    QString text;
    QString pattern;
    // The largest distance that still counts as a match. Beyond it the distance is returned all
    // the same, but no match is reported.
    int maxDistance;
    int distance;
    // Index of the match in `text`. -1 alone does not mean that nothing was found: for "ab" and
    // "ba" it comes with the matched text "a".
    int position;
    QString matched;
    // Kept apart from `matched`, since a null and an empty string compare equal.
    bool matchedIsNull;
};

class StringUtilSubstringMatchTest : public testing::TestWithParam<SubstringCase>
{
};

TEST_P(StringUtilSubstringMatchTest, FindsBestSubstring)
{
    const SubstringCase& c = GetParam();
    // Stale values on purpose: cases without a match must overwrite both outputs, not leave them
    // as they were.
    QString matched = QStringLiteral("stale");
    int position = 99;
    test_support::LogCapture log;
    EXPECT_EQ(StringUtil::damerauLevenshteinDistanceSubstringMatch(
                  c.text, c.pattern, &matched, &position, c.maxDistance),
        c.distance);
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(matched, c.matched);
    EXPECT_EQ(matched.isNull(), c.matchedIsNull);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
    // The outputs are optional.
    EXPECT_EQ(StringUtil::damerauLevenshteinDistanceSubstringMatch(
                  c.text, c.pattern, nullptr, nullptr, c.maxDistance),
        c.distance);
}

// Among equally cheap matches the table expects a short one. For "quick" in "quikc", "quik" with a
// missing "c" costs 1, as does the swapped "quikc", and "quik" is given. For "wrld" in "hello
// world", "orld" at 7 needs one replacement and "world" at 6 one extra letter; "orld" is given. An
// empty pattern costs 0 and an empty text costs the pattern length, 3, but neither has a matched
// text, even within the limit.
INSTANTIATE_TEST_SUITE_P(Cases, StringUtilSubstringMatchTest,
    testing::Values(SubstringCase { "quickTransposed", QStringLiteral("the quikc brown fox"),
                        QStringLiteral("quick"), 2, 1, 4, QStringLiteral("quik"), false },
        SubstringCase { "exact", QStringLiteral("hello world"), QStringLiteral("world"), 2, 0, 6,
            QStringLiteral("world"), false },
        SubstringCase { "transposition", QStringLiteral("hello world"), QStringLiteral("wrold"), 2,
            1, 6, QStringLiteral("world"), false },
        SubstringCase { "missingChar", QStringLiteral("hello world"), QStringLiteral("wrld"), 1, 1,
            7, QStringLiteral("orld"), false },
        SubstringCase { "aboveMax", QStringLiteral("hello world"), QStringLiteral("wrld"), 0, 1, -1,
            QString(), true },
        SubstringCase { "startInColumnZero", QStringLiteral("ab"), QStringLiteral("ba"), 1, 1, -1,
            QStringLiteral("a"), false },
        SubstringCase { "singleCharPattern", QStringLiteral("xyz"), QStringLiteral("y"), 0, 0, 1,
            QStringLiteral("y"), false },
        SubstringCase {
            "emptyPattern", QStringLiteral("abc"), QString(), 3, 0, -1, QString(), true },
        SubstringCase { "emptyText", QString(), QStringLiteral("abc"), 3, 3, -1, QString(), true }),
    [](const testing::TestParamInfo<SubstringCase>& info) {
        return std::string(info.param.label);
    });

// Pins a case where the distance is within the limit but no start is found. The final "a" matches
// and "x" and "y" have no counterpart, so the cost is 2, equal to the maximum. The distance is
// still returned, while the outputs report no match and one critical message is logged. A caller
// therefore cannot rely on the distance alone to know that `matched` holds text.
TEST(StringUtilTest, SubstringMatchLogsWhenStartSearchMeetsNoStep)
{
    QString matched = QStringLiteral("stale");
    int position = 99;
    test_support::LogCapture log;
    EXPECT_EQ(StringUtil::damerauLevenshteinDistanceSubstringMatch(
                  QStringLiteral("a"), QStringLiteral("xya"), &matched, &position, 2),
        2);
    EXPECT_TRUE(matched.isNull());
    EXPECT_EQ(position, -1);
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { QStringLiteral("Something went wrong") });
}

} // namespace
