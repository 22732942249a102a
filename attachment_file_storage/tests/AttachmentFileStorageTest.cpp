/*
 * Exercises whole-file writes, thumbnails, deletion and chunk reads against real files in a
 * temporary directory. Simple cases use made-up ids; uploads and database deletions use
 * attachments made through the engine. Results are judged from the disk as well as from return
 * values. The attachments directory appears with the first write and goes with the last file, so
 * its absence shows that nothing was written or left.
 */
#include "attachment_file_storage/tests/AttachmentStorageTestFixture.h"

#include "attachment_file_storage/src/impl/AttachmentStorageUtil.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserEngine.h"
#include "test_support/src/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

using attachment_file_storage_impl::AttachmentFileStorageImpl;
using attachment_file_storage_impl::AttachmentStorageUtil;
using client_server_protocol::AttachmentChunkRequest;
using client_server_protocol::AttachmentChunkResponse;

namespace attachment_storage_test {
namespace {

// The leading slash lets it follow m_attachmentsDir directly. The digest's 40 hex digits are split
// 2, 2 and 36.
constexpr char kIdOneRelativePath[] = "/3d/a8/9ee273be13437e7ecf760f3fbd4dc0e8d1fe";

TEST_F(AttachmentStorageTest, PathsOfIdOneAreTheWorkedExample)
{
    EXPECT_EQ(
        storage()->attachmentFilePathName(1), m_attachmentsDir + QLatin1String(kIdOneRelativePath));
    EXPECT_EQ(storageImpl()->thumbnailFilePathName(1),
        m_attachmentsDir + QLatin1String(kIdOneRelativePath) + QStringLiteral("_thumb.png"));
    EXPECT_FALSE(QFileInfo::exists(m_attachmentsDir));
}

TEST_F(AttachmentStorageTest, WholeFilesAreStoredOwnerOnly)
{
    ASSERT_TRUE(storage()->setAttachment(1, QByteArray("first")));
    EXPECT_EQ(fileBytes(1), QByteArray("first"));
    // From bytes, an existing file is replaced.
    ASSERT_TRUE(storage()->setAttachment(1, QByteArray("2nd")));
    EXPECT_EQ(fileBytes(1), QByteArray("2nd"));
    EXPECT_EQ(ownerAndOthersPermissions(storage()->attachmentFilePathName(1)),
        AttachmentStorageUtil::kFilePermissions);
    for (const QString& dir : { m_attachmentsDir, m_attachmentsDir + QStringLiteral("/3d"),
             m_attachmentsDir + QStringLiteral("/3d/a8") })
        EXPECT_EQ(ownerAndOthersPermissions(dir), AttachmentStorageUtil::kDirectoryPermissions);

    // From a file, the copy never overwrites, and the source stays.
    const QString sourcePath = m_dir.filePath(QStringLiteral("upload.tmp"));
    {
        QFile source(sourcePath);
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("uploaded");
        // 0x6644 gives the owner read and write, and group and others read. A copy that carried
        // over the source's mode would thus fail the kFilePermissions check below.
        source.setPermissions(QFileDevice::Permissions(0x6644));
    }
    QFile source(sourcePath);
    EXPECT_FALSE(storage()->setAttachment(1, &source));
    EXPECT_EQ(fileBytes(1), QByteArray("2nd"));
    ASSERT_TRUE(storage()->setAttachment(2, &source));
    EXPECT_EQ(fileBytes(2), QByteArray("uploaded"));
    EXPECT_TRUE(QFileInfo::exists(sourcePath));
    EXPECT_EQ(ownerAndOthersPermissions(storage()->attachmentFilePathName(2)),
        AttachmentStorageUtil::kFilePermissions);

    QFile missing(m_dir.filePath(QStringLiteral("missing")));
    // A failed copy must not leave an empty target, since a later copy to id 3 would then be
    // refused as already present.
    EXPECT_FALSE(storage()->setAttachment(3, &missing));
    EXPECT_FALSE(QFileInfo::exists(storage()->attachmentFilePathName(3)));
}

TEST_F(AttachmentStorageTest, ThumbnailsAreStoredBesideTheFile)
{
    QByteArray data("untouched");
    EXPECT_FALSE(storage()->attachmentThumbnail(1, &data));
    EXPECT_EQ(data, QByteArray("untouched"));

    // Whatever the client sends; nothing checks that it is an image.
    ASSERT_TRUE(storage()->setAttachmentThumbnail(1, QByteArray("not a png")));
    ASSERT_TRUE(storage()->attachmentThumbnail(1, &data));
    EXPECT_EQ(data, QByteArray("not a png"));
    EXPECT_EQ(ownerAndOthersPermissions(storageImpl()->thumbnailFilePathName(1)),
        AttachmentStorageUtil::kFilePermissions);

    // An empty thumbnail is stored as an empty file, not treated as a removal. Reading it returns
    // true with no bytes, whereas a missing one returns false and leaves the buffer alone.
    ASSERT_TRUE(storage()->setAttachmentThumbnail(1, QByteArray()));
    EXPECT_TRUE(QFileInfo(storageImpl()->thumbnailFilePathName(1)).isFile());
    ASSERT_TRUE(storage()->attachmentThumbnail(1, &data));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(storage()->attachmentFilePathName(1)));
}

TEST_F(AttachmentStorageTest, DeletionTakesTheThumbnailAndTheDirectoriesLeftEmpty)
{
    ASSERT_TRUE(storage()->setAttachment(1, QByteArray("data")));
    ASSERT_TRUE(storage()->setAttachmentThumbnail(1, QByteArray("thumb")));
    // Id 2 lies outside 3d, so its file keeps the attachments directory while 3d and 3d/a8 become
    // empty and go.
    ASSERT_TRUE(storage()->setAttachment(2, QByteArray("other")));
    EXPECT_TRUE(storage()->deleteAttachmentFileAlongWithThumbnail(1));
    EXPECT_FALSE(QFileInfo::exists(storage()->attachmentFilePathName(1)));
    EXPECT_FALSE(QFileInfo::exists(storageImpl()->thumbnailFilePathName(1)));
    EXPECT_FALSE(QFileInfo::exists(m_attachmentsDir + QStringLiteral("/3d")));
    EXPECT_EQ(fileBytes(2), QByteArray("other"));
    // A thumbnail alone goes as well.
    ASSERT_TRUE(storage()->setAttachmentThumbnail(1, QByteArray("thumb")));
    EXPECT_TRUE(storage()->deleteAttachmentFileAlongWithThumbnail(1));
    EXPECT_FALSE(QFileInfo::exists(m_attachmentsDir + QStringLiteral("/3d")));
    // Nothing there: still a success.
    EXPECT_TRUE(storage()->deleteAttachmentFileAlongWithThumbnail(1));
}

TEST_F(AttachmentStorageTest, DeletingTheOnlyFileRemovesTheAttachmentsDirectoryUntilTheNextUpload)
{
    // Two of the three declared bytes are sent, so the upload is still unfinished when its file is
    // deleted.
    const qint64 attachmentId = addUploadingAttachment(3);
    append(attachmentId, 0, QByteArray("ab"));
    ASSERT_TRUE(QFileInfo::exists(storage()->attachmentFilePathName(attachmentId)));
    EXPECT_TRUE(storage()->deleteAttachmentFileAlongWithThumbnail(attachmentId));
    EXPECT_FALSE(QFileInfo::exists(m_attachmentsDir));
    EXPECT_TRUE(QFileInfo::exists(m_dir.path()));

    // The pooled file went with it: the upload starts again in a new file.
    append(attachmentId, 0, QByteArray("abc"));
    // Had the old handle been reused, the bytes would have gone to the removed file and fileBytes
    // would return <no file>.
    EXPECT_EQ(fileBytes(attachmentId), QByteArray("abc"));
}

TEST_F(AttachmentStorageTest, UserDeletionLogsEveryAttachmentOnceItsFilesAreGone)
{
    const qint64 withFile = addUploadingAttachment(1);
    const qint64 withoutFile = addUploadingAttachment(1);
    ASSERT_TRUE(storage()->setAttachment(withFile, QByteArray("x")));
    // Commits the setup, so that the next endPass covers just the user deletion.
    endPass();
    test_support::LogCapture log;
    engine()->userEngine()->deleteUserByUserId(m_userId);
    // Files go only after the deletion commits; otherwise a rollback could leave attachments in
    // the database without their files. After endPass the id without a file is logged too, as
    // deleting nothing counts as success.
    EXPECT_EQ(
        log.count(QtDebugMsg, QStringLiteral("Attachment file deleted for attachmentId:")), 0);
    endPass();
    for (const qint64 id : { withFile, withoutFile }) {
        EXPECT_EQ(log.count(QtDebugMsg,
                      QStringLiteral("Attachment file deleted for attachmentId: %1").arg(id)),
            1);
    }
    EXPECT_FALSE(QFileInfo::exists(m_attachmentsDir));
}

TEST_F(AttachmentStorageTest, RoomDeletionWithoutAttachmentsDeletesNothing)
{
    ASSERT_TRUE(storage()->setAttachment(1, QByteArray("kept")));
    const qint64 userId = addUser(QStringLiteral("u"));
    const qint64 roomId = addRoom({ userId });
    addTextMessage(userId, roomId);
    engine()->roomEngine()->deleteRoomByRoomId(roomId);
    EXPECT_EQ(fileBytes(1), QByteArray("kept"));
}

// One read of the ten-byte file and its expected answer. The name becomes the test's suffix, so it
// must be unique and hold just letters, digits or underscores. An empty error stands for success.
struct ReadCase
{
    const char* name;
    qint64 offset;
    qint32 length;
    const char* error;
    const char* data;
};

class AttachmentChunkReadTest : public AttachmentStorageTest,
                                public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(AttachmentChunkReadTest, AnswersWithTheBytesAtTheOffset)
{
    ASSERT_TRUE(storage()->setAttachment(5, QByteArray("0123456789")));
    const ReadCase& c = GetParam();
    const AttachmentChunkResponse response
        = storage()->attachmentChunk(AttachmentChunkRequest(77, 5, c.offset, c.length));
    // Ids and offset are echoed in error answers too, so a client can match an answer to its
    // request.
    EXPECT_EQ(response.requestId(), 77);
    EXPECT_EQ(response.attachmentId(), 5);
    EXPECT_EQ(response.offset(), c.offset);
    EXPECT_EQ(response.error().errorText(), QString::fromLatin1(c.error));
    EXPECT_EQ(response.error().hasError(), qstrlen(c.error) > 0);
    EXPECT_EQ(response.data(), QByteArray(c.data));
}

// Reads are cut at the end of the file: offset 8 with length 100 gives 89, while offsets 10 and 50
// give no bytes and no error. A reader therefore meets the end as an empty answer. Negative
// offsets and lengths are refused, but the huge length is valid and is cut as well.
INSTANTIATE_TEST_SUITE_P(Reads, AttachmentChunkReadTest,
    ::testing::Values(ReadCase { "Head", 0, 4, "", "0123" },
        ReadCase { "Middle", 3, 4, "", "3456" }, ReadCase { "NearTheEnd", 8, 100, "", "89" },
        ReadCase { "AtTheEnd", 10, 4, "", "" }, ReadCase { "PastTheEnd", 50, 4, "", "" },
        ReadCase { "Empty", 2, 0, "", "" },
        ReadCase { "NegativeLength", 0, -1, "Cannot read attachment chunk", "" },
        ReadCase { "NegativeOffset", -1, 4, "Cannot read attachment chunk", "" },
        ReadCase { "Huge", 0, 2147483647, "", "0123456789" }),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(AttachmentStorageTest, ReadOfAMissingFileFails)
{
    test_support::LogCapture log;
    const AttachmentChunkResponse response
        = storage()->attachmentChunk(AttachmentChunkRequest(1, 9, 0, 10));
    // The client gets the same text as for a negative offset; the log line tells that the file
    // could not be opened.
    EXPECT_EQ(response.error().errorText(), QStringLiteral("Cannot read attachment chunk"));
    EXPECT_TRUE(response.data().isEmpty());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot open the file for reading:")), 1);
    EXPECT_FALSE(QFileInfo::exists(m_attachmentsDir));
}

// The largest answer, of bytes that do not compress, still fits the largest frame a client
// reads, compressed or not.
TEST_F(AttachmentStorageTest, LargestChunkAnswerFitsTheLargestFrame)
{
    // The file exceeds one read's limit by 100000 bytes, so that the cut shows. Filling size / 4
    // whole quint32 values could leave up to three last bytes unset, but they would lie in the
    // surplus that this read does not return.
    QByteArray random(AttachmentFileStorageImpl::kMaxChunkReadLength + 100000, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    ASSERT_TRUE(storage()->setAttachment(5, random));
    const AttachmentChunkResponse response = storage()->attachmentChunk(
        AttachmentChunkRequest(2147483647, 5, 0, std::numeric_limits<qint32>::max()));
    ASSERT_FALSE(response.error().hasError());
    EXPECT_EQ(response.data(), random.left(AttachmentFileStorageImpl::kMaxChunkReadLength));
    // 8388608 is 8 * 1024 * 1024. The limit covers the serialized response, so kMaxChunkReadLength
    // must leave room for the other fields and for the bytes that compression adds to random data.
    constexpr qsizetype kLargestFrameData = 8388608;
    EXPECT_LE(response.toByteArray(false).size(), kLargestFrameData);
    EXPECT_LE(response.toByteArray(true).size(), kLargestFrameData);
}

} // namespace
} // namespace attachment_storage_test
