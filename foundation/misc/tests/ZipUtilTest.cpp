/*
 * Checks that an archive in memory is unpacked into a map from path to content, or that the map
 * stays as it was. Sound archives come from resources built into the test program. Damaged ones
 * are made by changing single header or data bytes of the same archive, or by cutting it short.
 * The map is filled beforehand in most tests, so success must replace its content and failure must
 * leave it alone.
 */
#include "foundation/misc/src/ZipUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A function that returns a value cannot use ASSERT, so a fixture that fails to open is recorded
// and the caller goes on with an empty array.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(":/misc_tests/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Rebuilds the page stored in web.zip and must match it byte for byte: 12 + 200 * 19 + 15 = 3827
// bytes. The repetition makes it compress very well.
QByteArray indexHtml()
{
    QByteArray text = "<html><body>";
    for (int i = 0; i < 200; ++i)
        text += "Hello, web client! ";
    return text + "</body></html>\n";
}

// The known content of a map before a call. "old" is gone after success and still there after
// failure.
QMap<QString, QByteArray> sentinel() { return { { QStringLiteral("old"), QByteArray("x") } }; }

TEST(ZipUtil, ExtractsStoredAndDeflatedFilesWithoutDirectories)
{
    QMap<QString, QByteArray> files = sentinel();
    ASSERT_TRUE(ZipUtil::extractToMemory(fixture("web.zip"), &files));
    // QMap returns its keys sorted, so the order in the archive does not matter. The list also
    // shows that "old" was replaced and that directories get no key.
    EXPECT_EQ(files.keys(),
        (QStringList { QStringLiteral("web/css/site.css"), QStringLiteral("web/empty.txt"),
            QStringLiteral("web/index.html") }));
    EXPECT_EQ(files.value(QStringLiteral("web/index.html")), indexHtml());
    EXPECT_EQ(
        files.value(QStringLiteral("web/css/site.css")), QByteArray("body { color: black; }\n"));
    // value() returns an empty array for a missing key too, so the empty file needs this check for
    // its key.
    EXPECT_TRUE(files.contains(QStringLiteral("web/empty.txt")));
    EXPECT_TRUE(files.value(QStringLiteral("web/empty.txt")).isEmpty());
}

TEST(ZipUtil, TurnsBackslashesIntoSlashes)
{
    QMap<QString, QByteArray> files;
    ASSERT_TRUE(ZipUtil::extractToMemory(fixture("backslash.zip"), &files));
    QByteArray script;
    for (int i = 0; i < 20; ++i)
        script += "console.log(\"a\");\n";
    EXPECT_EQ(
        files.keys(), (QStringList { QStringLiteral("web/a.js"), QStringLiteral("web/b.js") }));
    EXPECT_EQ(files.value(QStringLiteral("web/a.js")), script);
    EXPECT_EQ(files.value(QStringLiteral("web/b.js")), QByteArray("b"));
}

// The signature plus 18 zero bytes makes 22, the length of the end record without a comment. Its
// entry counts are zero, which is a success with no files, so the old content goes.
TEST(ZipUtil, ArchiveWithoutFilesEmptiesMap)
{
    // The end-of-central-directory record alone: an archive with no entries.
    const QByteArray empty("PK\x05\x06" + QByteArray(18, '\0'));
    QMap<QString, QByteArray> files = sentinel();
    EXPECT_TRUE(ZipUtil::extractToMemory(empty, &files));
    EXPECT_TRUE(files.isEmpty());
}

TEST(ZipUtil, NoArchiveLeavesMapAndLogsAtDebug)
{
    for (const QByteArray& data :
        { QByteArray(), QByteArray("this is no zip archive at all, just text") }) {
        // A new capture for each input keeps the expected list at one message.
        test_support::LogCapture log;
        QMap<QString, QByteArray> files = sentinel();
        EXPECT_FALSE(ZipUtil::extractToMemory(data, &files));
        EXPECT_EQ(files, sentinel());
        EXPECT_EQ(log.texts(QtDebugMsg),
            QStringList { QStringLiteral("Failed to open ZIP from memory") });
    }
}

// A label and a function that takes a copy of the sound archive and returns it damaged.
struct DamageCase
{
    const char* label;
    std::function<QByteArray(QByteArray)> damage;
};

// Found by the test framework when it prints a parameter, so that a failure shows the label
// instead of raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

class ZipUtilDamaged : public testing::TestWithParam<DamageCase>
{
};

TEST_P(ZipUtilDamaged, FailsAndLeavesMapUntouched)
{
    const QByteArray data = GetParam().damage(fixture("web.zip"));
    test_support::LogCapture log;
    QMap<QString, QByteArray> files = sentinel();
    EXPECT_FALSE(ZipUtil::extractToMemory(data, &files));
    // Nothing may be handed over in part: files unpacked before the damage was met must not appear
    // in the map.
    EXPECT_EQ(files, sentinel());
}

// File names occur first in the local headers and again in the central directory. Searching from
// this offset finds the central record.
qsizetype centralDirectoryOffset(const QByteArray& zip)
{
    return zip.indexOf(QByteArray("PK\x01\x02", 4));
}

INSTANTIATE_TEST_SUITE_P(Archives, ZipUtilDamaged,
    testing::Values(
        DamageCase { "truncated at half", [](QByteArray z) { return z.left(z.size() / 2); } },
        DamageCase { "last byte missing", [](QByteArray z) { return z.left(z.size() - 1); } },
        DamageCase { "deflate data corrupted",
            [](QByteArray z) {
                // The first match is the local header. Skipping the 14 bytes of the name and 5
                // more lands in the compressed data, and the XOR with a nonzero value is sure to
                // change the byte.
                const qsizetype at = z.indexOf("web/index.html") + 14 + 5;
                z[at] = char(z.at(at) ^ 0x5a);
                return z;
            } },
        DamageCase { "central directory offset beyond end",
            [](QByteArray z) {
                const qsizetype eocd = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
                // Bytes 16 to 19 of the end record hold the directory offset, low byte first.
                // Setting the highest to 0x7f moves it to about 2 GB.
                z[eocd + 19] = '\x7f';
                return z;
            } },
        DamageCase { "entry size beyond archive",
            [](QByteArray z) {
                // The compressed size of the central record of web/index.html.
                qsizetype cd = centralDirectoryOffset(z);
                // The name follows 46 fixed bytes in a central record, so stepping back 46 gives
                // the start of the record.
                const qsizetype record = z.indexOf("web/index.html", cd) - 46;
                // Byte 23 is the highest of the compressed size in bytes 20 to 23.
                z[record + 23] = '\x7f';
                return z;
            } },
        DamageCase { "declared size far above deflate ratio",
            [](QByteArray z) {
                qsizetype cd = centralDirectoryOffset(z);
                const qsizetype record = z.indexOf("web/index.html", cd) - 46;
                // Byte 27 is the highest of the uncompressed size. 0x3f000000 is 1056964608, just
                // below the limit of 2^30 for one entry, so the size limit alone would not turn it
                // down. Deflate reaches about 1032 to 1 at best, far too little for this size.
                z[record + 27] = '\x3f';
                return z;
            } },
        DamageCase { "local header offset wrong",
            [](QByteArray z) {
                qsizetype cd = centralDirectoryOffset(z);
                const qsizetype record = z.indexOf("web/index.html", cd) - 46;
                // Byte 42 is the lowest of the local header offset, so the offset no longer points
                // at the start of the local header.
                z[record + 42] = char(z.at(record + 42) + 1);
                return z;
            } }),
    test_support::CaseName());

} // namespace
