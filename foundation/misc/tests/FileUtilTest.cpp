/*
 * Checks the file helpers and the tree iterator against real files in a temporary directory. The
 * usual course is to prepare a path, call the helper, then look at the disk, at the output
 * argument and, for failures, at the critical messages caught by a log capture. Output variables
 * start with a recognisable value, so a test can tell "left alone" from "overwritten". The
 * iterator tests build small trees and compare relative paths, which keeps them independent of
 * where the temporary directory lies.
 */
#include "foundation/misc/src/FileUtil.h"
#include "foundation/misc/src/FileTreeIterator.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QVariant>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// ASSERT_TRUE returns from this helper alone, not from the calling test, so a caller carries on
// after a failed open with the failure recorded.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

TEST(FileUtil, WritesAndReadsWholeFiles)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    // The odd 17 bytes beyond 3 MiB make the last piece a partial one for a reader or writer that
    // works in power-of-two blocks. Since 7 and 256 share no factor, the pattern runs through all
    // 256 byte values, zero included, so treating the data as text would show.
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    ASSERT_TRUE(FileUtil::writeAll(path, big));
    QByteArray read;
    ASSERT_TRUE(FileUtil::readAll(path, &read));
    EXPECT_EQ(read, big);

    // Writing nothing must still truncate the large file from before. Reading it back counts as
    // success and has to replace "stale" with an empty array.
    ASSERT_TRUE(FileUtil::writeAll(path, QByteArray()));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    read = "stale";
    EXPECT_TRUE(FileUtil::readAll(path, &read));
    EXPECT_TRUE(read.isEmpty());

    // A length of -1 takes the text up to its terminator, three bytes here. A length of 2 takes
    // just "ab" of "abcdef", and nothing of the earlier "abc" may remain.
    ASSERT_TRUE(FileUtil::writeAll(path, "abc", -1));
    ASSERT_TRUE(FileUtil::readAll(path, &read));
    EXPECT_EQ(read, QByteArray("abc"));
    ASSERT_TRUE(FileUtil::writeAll(path, "abcdef", 2));
    ASSERT_TRUE(FileUtil::readAll(path, &read));
    EXPECT_EQ(read, QByteArray("ab"));

    const QResource resource(QStringLiteral(":/misc_tests/backslash.zip"));
    ASSERT_TRUE(resource.isValid());
    ASSERT_TRUE(FileUtil::writeAll(path, resource));
    EXPECT_EQ(QFileInfo(path).size(), resource.size());
}

TEST(FileUtil, ReadFailuresAreLoggedAndLeaveOutput)
{
    test_support::TempDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    test_support::LogCapture log;
    // Neither value may change in the failing calls below; both are compared after the last one.
    QByteArray data = "keep";
    qint64 hash = 42;
    EXPECT_FALSE(FileUtil::readAll(missing, &data));
    EXPECT_FALSE(FileUtil::int64HashCode(missing, &hash));
    // Two equal messages are expected: one from readAll and one from int64HashCode, in call order.
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("File does not exist: \"%1\" .").arg(missing),
            QStringLiteral("File does not exist: \"%1\" .").arg(missing) }));
    log.clear();
    // A directory exists, so this gets past the existence check and fails at opening instead, with
    // a different message. Only the start of that message is compared; the text after the
    // semicolon is left open.
    EXPECT_FALSE(FileUtil::readAll(dir.path(), &data));
    EXPECT_EQ(data, QByteArray("keep"));
    EXPECT_EQ(hash, 42);
    ASSERT_EQ(log.texts(QtCriticalMsg).size(), 1);
    EXPECT_TRUE(log.texts(QtCriticalMsg)
                    .first()
                    .startsWith(QStringLiteral("Cannot open file: \"%1\" ;").arg(dir.path())));
}

// writeAll does not create missing parent directories. The message names the path and the open
// mode, and open reports the same failure as a null pointer, not as an unopened file object.
TEST(FileUtil, WriteToMissingDirectoryFailsAtOpen)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/file"));
    test_support::LogCapture log;
    EXPECT_FALSE(FileUtil::writeAll(path, QByteArray("x")));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList {
            QStringLiteral("Failed to open File:  \"%1\" OpenMode( \"Truncate|WriteOnly\" )")
                .arg(path) });
    EXPECT_EQ(FileUtil::open(path, QIODevice::ReadOnly, nullptr), nullptr);
}

TEST(FileUtil, HashesContent)
{
    test_support::TempDir dir;
    // The hash starts at 0 and goes h = h * 31 + byte, with bytes taken as signed. "ab" gives 97 *
    // 31 + 98 = 3105, the byte 0xff gives -1, and an empty file stays at 0.
    const std::pair<QByteArray, qint64> cases[] = { { QByteArray(), 0 },
        { QByteArray("\xff", 1), -1 }, { QByteArray("ab"), 97 * 31 + 98 } };
    for (const auto& [content, expected] : cases) {
        const QString path = dir.filePath(QStringLiteral("h"));
        writeFile(path, content);
        // A start value other than 0 shows that the result does not build on what the caller
        // passed in.
        qint64 hash = 7;
        EXPECT_TRUE(FileUtil::int64HashCode(path, &hash));
        EXPECT_EQ(hash, expected) << content.toHex().constData();
    }
}

TEST(FileUtil, Removes)
{
    test_support::TempDir dir;
    EXPECT_FALSE(FileUtil::remove(QString()));
    // The cast picks the QFile overload, since a bare nullptr does not say which one is meant.
    EXPECT_FALSE(FileUtil::remove(static_cast<QFile*>(nullptr)));
    const QString path = dir.filePath(QStringLiteral("r"));
    writeFile(path, "x");
    QFile* file = FileUtil::open(path, QIODevice::ReadOnly, nullptr);
    ASSERT_NE(file, nullptr);
    // Removing through an open QFile also closes it, but the object stays with the caller, who
    // deletes it below.
    EXPECT_TRUE(FileUtil::remove(file));
    EXPECT_FALSE(file->isOpen());
    EXPECT_FALSE(QFile::exists(path));
    delete file;

    writeFile(path, "x");
    // This QFile has no file name of its own. The path comes from the dynamic property, which
    // remove must consult for such objects.
    QFile unnamed;
    unnamed.setProperty("filePathNameProperty", path);
    EXPECT_TRUE(FileUtil::remove(&unnamed));
    EXPECT_FALSE(QFile::exists(path));
}

// Gives the permission bits including set-id and sticky, without the file type. A failed stat
// gives -1, which equals no real mode, so a missing path fails the comparison.
int modeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

TEST(FileUtil, MakesMissingDirectoriesOwnerOnlyWhateverTheUmaskAndLeavesExistingOnes)
{
    test_support::TempDir dir;
    // With a umask of 0 nothing is masked out, so 0700 must come from the helper itself. The umask
    // belongs to the whole process; it is put back before the checks, and the call in between uses
    // EXPECT so that a failure cannot skip the restore.
    const mode_t previousUmask = ::umask(0);
    EXPECT_TRUE(FileUtil::makeOwnerOnlyPath(dir.filePath(QStringLiteral("a/b/c"))));
    ::umask(previousUmask);
    for (const char* made : { "a", "a/b", "a/b/c" })
        EXPECT_EQ(modeOf(dir.filePath(QString::fromLatin1(made))), 0700) << made;

    // An existing directory keeps its 0755, both as the target and as the parent of a new one;
    // just the newly made "a/d" gets 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("a"))).constData(), 0755), 0);
    EXPECT_TRUE(FileUtil::makeOwnerOnlyPath(dir.filePath(QStringLiteral("a"))));
    EXPECT_TRUE(FileUtil::makeOwnerOnlyPath(dir.filePath(QStringLiteral("a/d"))));
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("a"))), 0755);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("a/d"))), 0700);

    // A plain file fails as the target and as a parent, and an empty path fails too.
    writeFile(dir.filePath(QStringLiteral("plain")), "x");
    EXPECT_FALSE(FileUtil::makeOwnerOnlyPath(dir.filePath(QStringLiteral("plain"))));
    EXPECT_FALSE(FileUtil::makeOwnerOnlyPath(dir.filePath(QStringLiteral("plain/x"))));
    EXPECT_FALSE(FileUtil::makeOwnerOnlyPath(QString()));
}

TEST(FileUtil, MobileHelpers)
{
    EXPECT_FALSE(FileUtil::containsAndroidContentSchema(QStringLiteral("content://x/y")));
    EXPECT_EQ(FileUtil::toAndroidCompatibleUri(QStringLiteral("content://host/a b")),
        QStringLiteral("content://host/a%20b"));
    using M = QIODevice;
    // Order of choice matters: ReadWrite contains the ReadOnly and WriteOnly bits, so it has to be
    // recognised before either. For WriteOnly, Append wins over Truncate ("wa"), while for
    // ReadWrite, Append adds nothing ("rw").
    const std::pair<QIODevice::OpenMode, const char*> modes[] = {
        { M::ReadWrite | M::Truncate, "rwt" },
        { M::ReadWrite | M::Append, "rw" },
        { M::ReadWrite, "rw" },
        { M::WriteOnly | M::Append | M::Truncate, "wa" },
        { M::WriteOnly | M::Truncate, "wt" },
        { M::WriteOnly, "w" },
        { M::ReadOnly, "r" },
    };
    for (const auto& [mode, text] : modes)
        EXPECT_EQ(FileUtil::openModeToAndroidMode(mode), QString::fromUtf8(text)) << text;
    EXPECT_TRUE(FileUtil::openModeToAndroidMode(M::NotOpen).isNull());
}

// Collects entries until next() returns one with an empty file name, which is the iterator's end
// mark.
QStringList walk(FileTreeIterator& iterator, const QString& base)
{
    QStringList names;
    for (QFileInfo entry = iterator.next(); !entry.fileName().isEmpty(); entry = iterator.next())
        names.append(QDir(base).relativeFilePath(entry.filePath()));
    return names;
}

TEST(FileTreeIterator, WalksDepthFirstPreOrder)
{
    test_support::TempDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("a/c"));
    writeFile(dir.filePath(QStringLiteral("a/b.txt")), "b");
    writeFile(dir.filePath(QStringLiteral("a/c/d.txt")), "d");
    QDir(dir.path()).mkpath(QStringLiteral("e"));
    writeFile(dir.filePath(QStringLiteral("e/f.txt")), "f");

    FileTreeIterator iterator(dir.filePath(QStringLiteral("a")));
    const QStringList names = walk(iterator, dir.path());
    // The four are a, a/b.txt, a/c and a/c/d.txt; the sibling "e" lies outside the start path.
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.first(), QStringLiteral("a"));
    // The order of siblings b.txt and c is left open. What is fixed is that a directory comes
    // directly before its content.
    const qsizetype c = names.indexOf(QStringLiteral("a/c"));
    ASSERT_GE(c, 1);
    EXPECT_EQ(names.at(c + 1), QStringLiteral("a/c/d.txt"));
    EXPECT_TRUE(names.contains(QStringLiteral("a/b.txt")));
    EXPECT_TRUE(iterator.next().fileName().isEmpty());

    iterator.seekToBegin();
    EXPECT_EQ(walk(iterator, dir.path()), names);

    // Several start paths are walked in the order given, not sorted, and a missing one is passed
    // over without an entry.
    FileTreeIterator two({ dir.filePath(QStringLiteral("missing")),
        dir.filePath(QStringLiteral("e")), dir.filePath(QStringLiteral("a/c")) });
    EXPECT_EQ(walk(two, dir.path()),
        (QStringList { QStringLiteral("e"), QStringLiteral("e/f.txt"), QStringLiteral("a/c"),
            QStringLiteral("a/c/d.txt") }));
}

TEST(FileTreeIterator, EndsOnLinkLoops)
{
    test_support::TempDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("a/b"));
    writeFile(dir.filePath(QStringLiteral("a/b/x.txt")), "x");
    // Two loops: a/b/up leads back to a, and a/self leads to a/b, so following links freely would
    // go round and round.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("a/b/up"))));
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("a/b")), dir.filePath(QStringLiteral("a/self"))));

    FileTreeIterator iterator(dir.filePath(QStringLiteral("a")));
    const QStringList names = walk(iterator, dir.path());
    EXPECT_TRUE(names.contains(QStringLiteral("a/b/up")));
    EXPECT_TRUE(names.contains(QStringLiteral("a/b/x.txt")));
    // The tree itself has five entries. The bound of 8 leaves room for a few repeats reached
    // through links, but not for another full round after round.
    EXPECT_LE(names.size(), 8);
}

} // namespace
