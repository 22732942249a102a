/*
 * Checks the path, directory and deletion helpers on their own, without an engine or a storage
 * object. Paths are compared as strings and need no disk; ensurePath and deleteFile work in
 * temporary directories. The two are counterparts: one makes the missing levels of a path, the
 * other takes away levels that a deletion leaves empty, so a later write has to make them again.
 */
#include "attachment_file_storage/src/impl/AttachmentStorageUtil.h"
#include "attachment_file_storage/tests/AttachmentStorageTestFixture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using attachment_file_storage_impl::AttachmentStorageUtil;
using test_support::TempDir;

namespace {

// An id and the path expected for it below the attachments directory, split into 2, 2 and 36 hex
// digits.
struct PathCase
{
    qint64 attachmentId;
    const char* relativePath;
};

class AttachmentFilePathNameTest : public ::testing::TestWithParam<PathCase>
{
};

// The digests were computed apart from this code, over the id's 8 little-endian bytes.
TEST_P(AttachmentFilePathNameTest, NamesTheFileByTheDigestOfTheId)
{
    EXPECT_EQ(AttachmentStorageUtil::attachmentFilePathName(
                  GetParam().attachmentId, QStringLiteral("/srv/db/attachments")),
        QStringLiteral("/srv/db/attachments/") + QString::fromLatin1(GetParam().relativePath));
}

// The ids pin the width that is hashed: -1 is eight 0xff bytes, and 1099511627783 is 2^40 + 7,
// which would give the path of id 7 if it were cut to 32 bits. A change in these results would
// make files already stored unreachable.
INSTANTIATE_TEST_SUITE_P(Ids, AttachmentFilePathNameTest,
    ::testing::Values(PathCase { 1, "3d/a8/9ee273be13437e7ecf760f3fbd4dc0e8d1fe" },
        PathCase { 0, "05/fe/405753166f125559e7c9ac558654f107c7e9" },
        PathCase { -1, "be/67/3e8a56eaa9d8c1d35064866701c11ef8e089" },
        PathCase { 1099511627783, "4e/62/3b78b2443c217c594953f4b0fd77f2a56c58" }));

// The slash after the directory is added without a look at how it ends, so /a/ gives a double
// slash.
TEST(AttachmentStorageUtilTest, UsesTheDirectoryStringUnchanged)
{
    EXPECT_EQ(AttachmentStorageUtil::attachmentFilePathName(1, QStringLiteral("/a/")),
        QStringLiteral("/a//3d/a8/9ee273be13437e7ecf760f3fbd4dc0e8d1fe"));
    EXPECT_EQ(AttachmentStorageUtil::attachmentFilePathName(1, QString()),
        QStringLiteral("/3d/a8/9ee273be13437e7ecf760f3fbd4dc0e8d1fe"));
}

TEST(AttachmentStorageUtilTest, EnsurePathMakesMissingLevelsOwnerOnly)
{
    TempDir dir;
    // A relative path is refused before anything is made, as its place would depend on the
    // process's working directory.
    EXPECT_FALSE(AttachmentStorageUtil::ensurePath(QStringLiteral("relative/dir")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));
    EXPECT_TRUE(AttachmentStorageUtil::ensurePath(dir.path()));

    const QString top = dir.filePath(QStringLiteral("attachments"));
    const QString deepest = top + QStringLiteral("/3d/a8");
    ASSERT_TRUE(AttachmentStorageUtil::ensurePath(deepest));
    for (const QString& path : { top, top + QStringLiteral("/3d"), deepest }) {
        EXPECT_TRUE(QFileInfo(path).isDir()) << path.toStdString();
        EXPECT_EQ(attachment_storage_test::ownerAndOthersPermissions(path),
            AttachmentStorageUtil::kDirectoryPermissions)
            << path.toStdString();
    }
    EXPECT_TRUE(AttachmentStorageUtil::ensurePath(deepest));

    // A file where a directory must go is a failure, not a success.
    QFile blocker(top + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(AttachmentStorageUtil::ensurePath(top + QStringLiteral("/file/sub")));
}

// Makes an empty file in an existing directory. A failed ASSERT leaves just this function, not the
// calling test.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// One layout around attachments/3d/a8/9ee2 and the state expected after its deletion. In
// otherEntries a trailing slash marks a directory; an empty string in remainingDirs means the
// storage directory itself.
struct DeleteCase
{
    const char* name;
    QStringList otherEntries; ///< beside the deleted file, relative to the storage directory
    QStringList remainingDirs;
    QStringList removedDirs;
};

class DeleteFileTest : public ::testing::TestWithParam<DeleteCase>
{
};

TEST_P(DeleteFileTest, RemovesTheFileAndTheDirectoriesItLeavesEmpty)
{
    TempDir dir;
    const QString root = dir.path();
    const QString file = root + QStringLiteral("/attachments/3d/a8/9ee2");
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/attachments/3d/a8")));
    touch(file);
    for (const QString& entry : GetParam().otherEntries) {
        if (entry.endsWith(QLatin1Char('/')))
            ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + entry));
        else
            touch(root + QLatin1Char('/') + entry);
    }

    EXPECT_TRUE(AttachmentStorageUtil::deleteFile(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    for (const QString& remaining : GetParam().remainingDirs)
        EXPECT_TRUE(QFileInfo(root + QLatin1Char('/') + remaining).isDir())
            << remaining.toStdString();
    for (const QString& removed : GetParam().removedDirs)
        EXPECT_FALSE(QFileInfo::exists(root + QLatin1Char('/') + removed)) << removed.toStdString();
}

// A level goes only when it is empty, and the climb stops at the first that is not: with
// 9ee2_thumb.png present a8 stays, and a dot file counts as well. In OtherFirstLevel the empty 05
// keeps attachments, though a8 and 3d go.
INSTANTIATE_TEST_SUITE_P(Layouts, DeleteFileTest,
    ::testing::Values(DeleteCase { "LastFile", {}, { "" },
                          { "attachments/3d/a8", "attachments/3d", "attachments" } },
        DeleteCase { "ThumbnailBeside", { "attachments/3d/a8/9ee2_thumb.png" },
            { "attachments/3d/a8" }, {} },
        DeleteCase {
            "HiddenEntryBeside", { "attachments/3d/a8/.hidden" }, { "attachments/3d/a8" }, {} },
        DeleteCase { "OtherFirstLevel", { "attachments/05/" }, { "attachments", "attachments/05" },
            { "attachments/3d" } },
        // Three levels at most: the storage directory itself is never touched.
        DeleteCase { "NothingAboveAttachments", {}, { "" }, { "attachments" } }),
    [](const ::testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

TEST(AttachmentStorageUtilTest, DeletingNothingSucceedsAndChangesNothing)
{
    TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("attachments/3d/a8"))));
    // True although the file is missing, and the empty a8 stays: directories are cleared only
    // after a file was really removed.
    EXPECT_TRUE(
        AttachmentStorageUtil::deleteFile(dir.filePath(QStringLiteral("attachments/3d/a8/none"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("attachments/3d/a8"))).isDir());
}

} // namespace
