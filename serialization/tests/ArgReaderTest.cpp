/*
 * Walks an ArgList through ArgReader, one typed read at a time, and checks what the reader
 * returns, where its cursor stands and what it says after a failure. A reader is built either on
 * an existing list or from serialized bytes, which it parses into a list of its own. A matching
 * read returns the element and moves the cursor on by one. The first failure is remembered: reads
 * after it return neutral values and the error text stays as it was. The later part runs the same
 * three checks over a table of element kinds.
 */
#include "serialization/src/ArgReader.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Elements sit at indexes 0 and 1, so the first read past the end is reported as index 2.
ArgList intAndString()
{
    ArgList list;
    list.appendInt32(5);
    list.appendString(QStringLiteral("x"));
    return list;
}

} // namespace

TEST(ArgReader, ReadsFieldsInOrder)
{
    const ArgList list = intAndString();
    ArgReader reader(list);
    EXPECT_TRUE(reader.hasNext());
    // Asking for the type only peeks: the cursor does not move, and the next line still reads the
    // 5.
    EXPECT_EQ(reader.argTypeOfNext(), ArgType(ArgType::Int32));
    EXPECT_EQ(reader.nextInt32(), 5);
    EXPECT_EQ(reader.nextString(), QStringLiteral("x"));
    EXPECT_FALSE(reader.hasNext());
    EXPECT_FALSE(reader.hasError());
    EXPECT_TRUE(reader.errorText().isEmpty());
}

TEST(ArgReader, OneReadTooMany)
{
    const ArgList list = intAndString();
    ArgReader reader(list);
    reader.nextInt32();
    reader.nextString();
    // A failed read returns the type's neutral value, so 0 alone cannot be told from a stored 0;
    // callers have to ask hasError().
    EXPECT_EQ(reader.nextInt64(), 0);
    EXPECT_TRUE(reader.hasError());
    // The index in the message is the zero-based cursor. Two good reads moved it from 0 to 2, and
    // the failing read left it there, as m_nextIndex=2 in the text below confirms.
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read qint64 by index 2"));
    // m_ownedArgs is nullptr because this reader was given a list rather than bytes, so it has no
    // parsed list of its own.
    EXPECT_EQ(reader.toString(),
        QStringLiteral("ArgReader[m_args=ArgList[Int32:5, String[x]], m_ownedArgs=nullptr, "
                       "m_nextIndex=2, m_errorText=Cannot read qint64 by index 2]"));
}

// Types must match exactly. The stored 7 would fit a qint32, but the element is tagged UInt32, so
// reading it as Int32 fails instead of converting.
TEST(ArgReader, ErrorSticksAndCursorStays)
{
    ArgList list;
    list.appendUInt32(7);
    ArgReader reader(list);
    EXPECT_EQ(reader.nextInt32(), 0);
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read qint32 by index 0"));
    // This read names the right type for the element still under the cursor, yet returns 0: once
    // an error is set, no read succeeds, and the first message is kept because it points at the
    // real cause.
    EXPECT_EQ(reader.nextUInt32(), 0u);
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read qint32 by index 0"));
    // hasNext() also turns false on an error, so a loop driven by it stops although an element is
    // left unread.
    EXPECT_FALSE(reader.hasNext());
    // argTypeOfNext() ignores the error and looks only at the cursor, which shows that the failed
    // read did not skip the element.
    EXPECT_EQ(reader.argTypeOfNext(), ArgType(ArgType::UInt32));
}

TEST(ArgReader, FourthReadOverThreeElements)
{
    ArgList list;
    list.appendInt32(1);
    list.appendInt32(2);
    list.appendInt32(3);
    ArgReader reader(list);
    reader.nextInt32();
    reader.nextInt32();
    reader.nextInt32();
    reader.nextInt32();
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read qint32 by index 3"));
    // With the cursor at 3 in a list of three there is no element to describe, and the answer is
    // Invalid rather than an out-of-range access.
    EXPECT_EQ(reader.argTypeOfNext(), ArgType(ArgType::Invalid));
}

TEST(ArgReader, UnparsableBytes)
{
    ArgReader reader(QByteArray::fromHex("06 05 00"));
    // Parsing happens in the constructor, so the error is there before the first read.
    EXPECT_TRUE(reader.hasError());
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot create ArgList from QByteArray"));
    EXPECT_FALSE(reader.hasNext());
    // The read fails without replacing the parse error by a "Cannot read" message.
    EXPECT_FALSE(reader.nextBool());
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot create ArgList from QByteArray"));
    // After a failed parse the reader still owns a list, an empty one, hence ArgList[] where a
    // reader built on a list shows nullptr.
    EXPECT_EQ(reader.toString(),
        QStringLiteral("ArgReader[m_args=ArgList[], m_ownedArgs=ArgList[], m_nextIndex=0, "
                       "m_errorText=Cannot create ArgList from QByteArray]"));
}

TEST(ArgReader, EmptyBytes)
{
    // The braces matter: with QByteArray() in parentheses this line would declare a function
    // instead of a reader. Empty bytes are a valid empty list, so the error comes only with the
    // first read.
    ArgReader reader(QByteArray {});
    EXPECT_FALSE(reader.hasError());
    EXPECT_FALSE(reader.hasNext());
    EXPECT_EQ(reader.argTypeOfNext(), ArgType(ArgType::Invalid));
    EXPECT_EQ(reader.nextString(), QString());
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read QString by index 0"));
}

TEST(ArgReader, OwnsTheListParsedFromBytes)
{
    // The bytes are a temporary that is gone after this statement, so the reads below depend on
    // the list the reader keeps for itself. m_args and m_ownedArgs print the same elements because
    // both show that list.
    ArgReader reader(intAndString().data());
    EXPECT_EQ(reader.toString(),
        QStringLiteral("ArgReader[m_args=ArgList[Int32:5, String[x]], "
                       "m_ownedArgs=ArgList[Int32:5, String[x]], m_nextIndex=0, m_errorText=]"));
    EXPECT_EQ(reader.nextInt32(), 5);
    EXPECT_EQ(reader.nextString(), QStringLiteral("x"));
    EXPECT_FALSE(reader.hasError());
}

TEST(ArgReader, MaskedTextHidesChosenElements)
{
    ArgReader reader(intAndString().data());
    // The argument holds element indexes: 1 hides the string, while the number at index 0 stays
    // readable. The mask has to apply to both printed copies, or the second would reveal what the
    // first hides.
    EXPECT_EQ(reader.toStringMasked({ 1 }),
        QStringLiteral("ArgReader[m_args=ArgList[Int32:5, String(1)], "
                       "m_ownedArgs=ArgList[Int32:5, String(1)], m_nextIndex=0, m_errorText=]"));
}

TEST(ArgReader, BoundedTextIsTheFullTextOrItsBeginningCut)
{
    ArgList small;
    small.appendInt32(1);
    const ArgReader smallReader(small);
    // A text below the limit comes back unchanged, with no dots added.
    EXPECT_EQ(smallReader.toStringBounded(), smallReader.toString());

    // Parsed from bytes, the reader shows the list twice: the cut falls where the full text's
    // would, inside the first copy.
    ArgList large;
    large.appendString(QString(20000, QLatin1Char('r')));
    ArgReader reader(large.data());
    (void)reader.nextInt32();
    // The failed Int32 read on a string element has set an error by now, so the full text carries
    // an error message after its two copies of the list.
    const QString full = reader.toString();
    // Guards the checks below: 2 x 20000 characters are far beyond either limit, so both calls
    // really have to cut.
    ASSERT_GT(full.size(), 40000);
    // The limit counts the three dots too: the default result is 4093 + 3 = 4096 characters long,
    // and with a limit of 200 it is 197 + 3.
    EXPECT_EQ(reader.toStringBounded(), full.left(4093) + QStringLiteral("..."));
    EXPECT_EQ(reader.toStringBounded(200), full.left(197) + QStringLiteral("..."));
}

TEST(ArgReader, NeutralValuesOnFailure)
{
    ArgReader reader(QByteArray {});
    // The neutral value is the type's default-constructed one, and for QSize that is the invalid
    // size (-1, -1), not (0, 0).
    EXPECT_EQ(reader.nextSize(), QSize(-1, -1));
    EXPECT_EQ(reader.nextRect(), QRect());
    EXPECT_TRUE(reader.nextRect().isNull());
    EXPECT_EQ(reader.nextPoint(), QPoint(0, 0));
    EXPECT_EQ(reader.nextDouble(), 0.0);
    EXPECT_TRUE(reader.nextArgList().data().isEmpty());
    // isNull() asks for more than isEmpty(): a failed read gives a default-constructed array or
    // string, not one that merely has no characters.
    EXPECT_TRUE(reader.nextByteArray().isNull());
    EXPECT_TRUE(reader.nextString().isNull());
    EXPECT_TRUE(reader.nextStringList().isEmpty());
    EXPECT_TRUE(reader.nextInt64List().isEmpty());
    // The reads after nextSize() failed as well, but the message still names QSize, the first type
    // asked for.
    EXPECT_EQ(reader.errorText(), QStringLiteral("Cannot read QSize by index 0"));
}

// One row of the table below. The callbacks take pointers so that each test block can run them
// against a fresh reader over the same list.
struct ReadCase
{
    // Becomes the test's name suffix, so it must be unique in the table and made of letters and
    // digits as GoogleTest requires.
    const char* name;
    // Must add exactly one element: the test expects the end after one read and the error at index
    // 1 after two.
    std::function<void(ArgList*)> append;
    // Reads with the matching method and compares with the appended value, moving the cursor as a
    // side effect.
    std::function<bool(ArgReader*)> readMatches;
    // Reads with a method for some other kind than the appended one; the value it returns is
    // dropped.
    std::function<void(ArgReader*)> wrongRead;
    // The type as spelled in the error message, which is the C++ type such as qint8 and not the
    // tag name such as Int8.
    const char* typeWord;
};

class ArgReaderKinds : public testing::TestWithParam<ReadCase>
{
};

// Each block builds its own reader, because an error left by one check would make the next one
// fail.
TEST_P(ArgReaderKinds, ReadsItsKindAndRefusesAnother)
{
    ArgList list;
    GetParam().append(&list);
    {
        ArgReader reader(list);
        EXPECT_TRUE(GetParam().readMatches(&reader));
        EXPECT_FALSE(reader.hasError()) << reader.errorText().toStdString();
        EXPECT_FALSE(reader.hasNext());
    }
    {
        // The element's own kind, read past the end, names the type word.
        ArgReader reader(list);
        // The first call succeeds and moves the cursor to 1; the second finds nothing there and
        // sets the error. Their results are ignored, since only the message counts here.
        GetParam().readMatches(&reader);
        GetParam().readMatches(&reader);
        EXPECT_EQ(reader.errorText(),
            QStringLiteral("Cannot read %1 by index 1").arg(QLatin1String(GetParam().typeWord)));
    }
    {
        ArgReader reader(list);
        GetParam().wrongRead(&reader);
        EXPECT_TRUE(reader.hasError());
        // The single element is still unread, so false can only come from the error.
        EXPECT_TRUE(reader.hasNext() == false);
    }
}

// Many wrong reads use a close neighbour: same width but other sign (Int8 as UInt8), or same
// element width but another meaning (FloatList as Int32List). A reader that compared only sizes
// would accept these. The last argument turns a row's name into the test name, so a failure shows
// the kind instead of a number.
INSTANTIATE_TEST_SUITE_P(AllKinds, ArgReaderKinds,
    testing::Values(ReadCase { "Bool", [](ArgList* l) { l->appendBool(true); },
                        [](ArgReader* r) { return r->nextBool(); },
                        [](ArgReader* r) { r->nextInt8(); }, "bool" },
        ReadCase { "Int8", [](ArgList* l) { l->appendInt8(-3); },
            [](ArgReader* r) { return r->nextInt8() == -3; }, [](ArgReader* r) { r->nextUInt8(); },
            "qint8" },
        ReadCase { "UInt8", [](ArgList* l) { l->appendUInt8(3); },
            [](ArgReader* r) { return r->nextUInt8() == 3; }, [](ArgReader* r) { r->nextInt8(); },
            "quint8" },
        ReadCase { "Int16", [](ArgList* l) { l->appendInt16(-3); },
            [](ArgReader* r) { return r->nextInt16() == -3; }, [](ArgReader* r) { r->nextInt32(); },
            "qint16" },
        ReadCase { "UInt16", [](ArgList* l) { l->appendUInt16(3); },
            [](ArgReader* r) { return r->nextUInt16() == 3; }, [](ArgReader* r) { r->nextInt16(); },
            "quint16" },
        ReadCase { "Int32", [](ArgList* l) { l->appendInt32(-3); },
            [](ArgReader* r) { return r->nextInt32() == -3; }, [](ArgReader* r) { r->nextInt64(); },
            "qint32" },
        ReadCase { "UInt32", [](ArgList* l) { l->appendUInt32(3); },
            [](ArgReader* r) { return r->nextUInt32() == 3; }, [](ArgReader* r) { r->nextInt32(); },
            "quint32" },
        ReadCase { "Int64", [](ArgList* l) { l->appendInt64(-3); },
            [](ArgReader* r) { return r->nextInt64() == -3; },
            [](ArgReader* r) { r->nextUInt64(); }, "qint64" },
        ReadCase { "UInt64", [](ArgList* l) { l->appendUInt64(3); },
            [](ArgReader* r) { return r->nextUInt64() == 3; }, [](ArgReader* r) { r->nextInt64(); },
            "quint64" },
        ReadCase { "Float", [](ArgList* l) { l->appendFloat(0.5f); },
            [](ArgReader* r) { return r->nextFloat() == 0.5f; },
            [](ArgReader* r) { r->nextDouble(); }, "float" },
        ReadCase { "Double", [](ArgList* l) { l->appendDouble(0.5); },
            [](ArgReader* r) { return r->nextDouble() == 0.5; },
            [](ArgReader* r) { r->nextFloat(); }, "double" },
        ReadCase { "Int8List", [](ArgList* l) { l->appendInt8List({ 1 }); },
            [](ArgReader* r) { return r->nextInt8List() == QList<qint8> { 1 }; },
            [](ArgReader* r) { r->nextByteArray(); }, "QList<qint8>" },
        ReadCase { "UInt8List", [](ArgList* l) { l->appendUInt8List({ 1 }); },
            [](ArgReader* r) { return r->nextUInt8List() == QList<quint8> { 1 }; },
            [](ArgReader* r) { r->nextInt8List(); }, "QList<quint8>" },
        ReadCase { "Int16List", [](ArgList* l) { l->appendInt16List({ 1 }); },
            [](ArgReader* r) { return r->nextInt16List() == QList<qint16> { 1 }; },
            [](ArgReader* r) { r->nextUInt16List(); }, "QList<qint16>" },
        ReadCase { "UInt16List", [](ArgList* l) { l->appendUInt16List({ 1 }); },
            [](ArgReader* r) { return r->nextUInt16List() == QList<quint16> { 1 }; },
            [](ArgReader* r) { r->nextInt16List(); }, "QList<quint16>" },
        ReadCase { "Int32List", [](ArgList* l) { l->appendInt32List({ 1 }); },
            [](ArgReader* r) { return r->nextInt32List() == QList<qint32> { 1 }; },
            [](ArgReader* r) { r->nextUInt32List(); }, "QList<qint32>" },
        ReadCase { "UInt32List", [](ArgList* l) { l->appendUInt32List({ 1 }); },
            [](ArgReader* r) { return r->nextUInt32List() == QList<quint32> { 1 }; },
            [](ArgReader* r) { r->nextFloatList(); }, "QList<quint32>" },
        ReadCase { "Int64List", [](ArgList* l) { l->appendInt64List(QList<qint64> { 1 }); },
            [](ArgReader* r) { return r->nextInt64List() == QList<qint64> { 1 }; },
            [](ArgReader* r) { r->nextUInt64List(); }, "QList<qint64>" },
        ReadCase { "UInt64List", [](ArgList* l) { l->appendUInt64List({ 1 }); },
            [](ArgReader* r) { return r->nextUInt64List() == QList<quint64> { 1 }; },
            [](ArgReader* r) { r->nextDoubleList(); }, "QList<quint64>" },
        ReadCase { "FloatList", [](ArgList* l) { l->appendFloatList({ 1 }); },
            [](ArgReader* r) { return r->nextFloatList() == QList<float> { 1 }; },
            [](ArgReader* r) { r->nextInt32List(); }, "QList<float>" },
        ReadCase { "DoubleList", [](ArgList* l) { l->appendDoubleList({ 1 }); },
            [](ArgReader* r) { return r->nextDoubleList() == QList<double> { 1 }; },
            [](ArgReader* r) { r->nextInt64List(); }, "QList<double>" },
        ReadCase { "ArgList",
            [](ArgList* l) {
                // A nested list holding one Bool. The match looks only at its size of 1, and the
                // wrong read asks for a byte array, which must not be handed out in place of a
                // list.
                ArgList nested;
                nested.appendBool(true);
                l->appendArgList(nested);
            },
            [](ArgReader* r) { return r->nextArgList().size() == 1; },
            [](ArgReader* r) { r->nextByteArray(); }, "ArgList" },
        ReadCase { "ByteArray", [](ArgList* l) { l->appendByteArray("ab"); },
            [](ArgReader* r) { return r->nextByteArray() == "ab"; },
            [](ArgReader* r) { r->nextString(); }, "QByteArray" },
        ReadCase { "String", [](ArgList* l) { l->appendString(QStringLiteral("ab")); },
            [](ArgReader* r) { return r->nextString() == QStringLiteral("ab"); },
            [](ArgReader* r) { r->nextByteArray(); }, "QString" },
        ReadCase { "StringList", [](ArgList* l) { l->appendStringList({ QStringLiteral("a") }); },
            [](ArgReader* r) { return r->nextStringList() == QStringList { QStringLiteral("a") }; },
            [](ArgReader* r) { r->nextString(); }, "QStringList" },
        ReadCase { "Point", [](ArgList* l) { l->appendPoint(QPoint(1, 2)); },
            [](ArgReader* r) { return r->nextPoint() == QPoint(1, 2); },
            [](ArgReader* r) { r->nextSize(); }, "QPoint" },
        ReadCase { "Size", [](ArgList* l) { l->appendSize(QSize(1, 2)); },
            [](ArgReader* r) { return r->nextSize() == QSize(1, 2); },
            [](ArgReader* r) { r->nextPoint(); }, "QSize" },
        ReadCase { "Rect", [](ArgList* l) { l->appendRect(QRect(1, 2, 3, 4)); },
            [](ArgReader* r) { return r->nextRect() == QRect(1, 2, 3, 4); },
            [](ArgReader* r) { r->nextSize(); }, "QRect" }),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ArgReader, NeverLogs)
{
    // The capture must exist before the reader, because the bytes are parsed in the constructor.
    // Failures are told through hasError() and errorText(), and logging is left to the caller.
    test_support::LogCapture capture;
    ArgReader reader(QByteArray::fromHex("FF"));
    reader.nextInt32();
    EXPECT_TRUE(capture.texts().isEmpty());
}
