/*
 * Feeds a few well-formed paths and documents through the splitter and the reader and drops the
 * results, so it compares no values. JsonReader::runTest() is the way in from the reader.
 */
#include "foundation/json/src/JsonReaderTest.h"

#include "foundation/json/src/JsonPathSplitter.h"
#include "foundation/json/src/JsonReader.h"

void JsonReaderTest::run()
{
    testJsonPathSplitter();
    testJsonReader();
}

void JsonReaderTest::testJsonPathSplitter()
{
    // One variable serves all the calls, as split() clears it first.
    QString error;
    for (const char* path :
        { "", "abc", "abc.def", " abc . def ", "abc [123]", "abc [ 123 ] [ 456 ]", "[123][456]" })
        JsonPathSplitter::split(QString::fromUtf8(path), &error);
}

void JsonReaderTest::testJsonReader()
{
    JsonReader(QByteArrayLiteral("{\"object\": {\"test\": 123}}"))
        .readInt32(QStringLiteral("object.test"));
    JsonReader(QByteArrayLiteral("[{\"test\": 123}]")).readInt32(QStringLiteral("[0].test"));
    JsonReader(QByteArrayLiteral("[[{\"test\": 123}]]")).readInt32(QStringLiteral("[0][0].test"));
}
