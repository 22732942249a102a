/*
 * Tests the verification that follows a completed upload: the file's digest is compared with the
 * checksum stored for the attachment, and the state ends as ready for download or as a mismatch.
 * Some tests start it by appending the whole content; others create an
 * AttachmentChecksumCalculator themselves and follow its lifetime through a QPointer, which turns
 * null once the object is deleted. The outcome comes after the starting call has returned, so it
 * is awaited with settleUntil.
 */
#include "attachment_file_storage/tests/AttachmentStorageTestFixture.h"

#include "attachment_file_storage/src/impl/AttachmentChecksumCalculator.h"
#include "attachment_file_storage/src/impl/AttachmentStorageUtil.h"
#include "foundation/file_hash_calculator/src/FileHashCalculator.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QPointer>
#include <QThreadPool>

using attachment_file_storage_impl::AttachmentChecksumCalculator;
using attachment_file_storage_impl::AttachmentStorageUtil;

namespace attachment_storage_test {
namespace {

// One finished upload and the state in which its verification must end.
struct ChecksumCase
{
    const char* name;
    const char* content;
    const char* checksumOf; ///< the content whose digest the client stored; null for none
    AttachmentState::Value state;
};

class AttachmentChecksumTest : public AttachmentStorageTest,
                               public ::testing::WithParamInterface<ChecksumCase>
{
};

TEST_P(AttachmentChecksumTest, CompletedUploadEndsVerifiedOrMismatched)
{
    const ChecksumCase& c = GetParam();
    const QByteArray content(c.content);
    // Without checksumOf the attachment gets no checksum, which must end as a mismatch and not
    // pass unverified.
    const qint64 attachmentId = addUploadingAttachment(content.size(),
        c.checksumOf != nullptr ? sha1(QByteArray(c.checksumOf)) : QByteArray(),
        QStringLiteral("report.pdf"));
    test_support::LogCapture log;
    append(attachmentId, 0, content);
    ASSERT_EQ(stateOf(attachmentId), AttachmentState::ChecksumVerificationOnServerSideInProgress);
    // Waits for any other state instead of c.state, so a wrong verdict shows in the comparison
    // below and not as a timeout.
    ASSERT_TRUE(settleUntil([&] {
        return stateOf(attachmentId) != AttachmentState::ChecksumVerificationOnServerSideInProgress;
    }));
    EXPECT_EQ(stateOf(attachmentId), c.state);
    // The inner quotation marks are those that QDebug puts round a QString. The message must
    // appear once for a mismatch and not at all otherwise.
    const QString mismatchLog = QStringLiteral("\"ChecksumVerificationOnServerSideMismatch\"")
        + QStringLiteral(" : \"report.pdf\" : \"") + storage()->attachmentFilePathName(attachmentId)
        + QLatin1Char('"');
    EXPECT_EQ(log.criticalCount(mismatchLog),
        c.state == AttachmentState::ChecksumVerificationOnServerSideMismatch ? 1 : 0)
        << allTexts(log);
}

INSTANTIATE_TEST_SUITE_P(Checksums, AttachmentChecksumTest,
    ::testing::Values(ChecksumCase { "Same", "payload", "payload",
                          AttachmentState::ReadyForDownloadFromServerToClient },
        ChecksumCase { "Different", "payload", "payloaD",
            AttachmentState::ChecksumVerificationOnServerSideMismatch },
        ChecksumCase { "NoneStored", "payload", nullptr,
            AttachmentState::ChecksumVerificationOnServerSideMismatch }),
    [](const ::testing::TestParamInfo<ChecksumCase>& info) { return info.param.name; });

TEST_F(AttachmentStorageTest, ChecksumOfAStoredChecksumOfAnotherLengthMismatches)
{
    // A SHA-1 digest has 20 bytes. The 19 kept here are all correct, so a comparison over the
    // shorter length alone would wrongly succeed.
    const qint64 attachmentId = addUploadingAttachment(3, sha1(QByteArray("abc")).left(19));
    append(attachmentId, 0, QByteArray("abc"));
    EXPECT_TRUE(settleUntil([&] {
        return stateOf(attachmentId) == AttachmentState::ChecksumVerificationOnServerSideMismatch;
    }));
}

TEST_F(AttachmentStorageTest, UnreadableFileLeavesTheStateAndLogs)
{
    const qint64 attachmentId = addUploadingAttachment(3);
    // No chunk is appended, so the state is set by hand and there is no file to open. The
    // calculator must still delete itself, and the state stays because nothing was learned about
    // the content.
    attachments()->updateAttachmentState(
        attachmentId, AttachmentState::ChecksumVerificationOnServerSideInProgress);
    test_support::LogCapture log;
    QPointer<AttachmentChecksumCalculator> calculator
        = new AttachmentChecksumCalculator(attachmentId, m_storage);
    calculator->startAndDeleteWhenFinished();
    EXPECT_TRUE(settleUntil([&] { return calculator.isNull(); }));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot open file: ")), 1) << allTexts(log);
    EXPECT_EQ(stateOf(attachmentId), AttachmentState::ChecksumVerificationOnServerSideInProgress);
}

// The calculator goes at once; the hashing task, reading a large file, stops at its next block
// and nothing sets a state for the deleted attachment.
TEST_F(AttachmentStorageTest, DeletingTheAttachmentStopsItsHashing)
{
    // Large enough for the hashing to be still under way when the attachment is deleted.
    const qint64 size = 512LL * 1024 * 1024;
    const qint64 attachmentId = addUploadingAttachment(size);
    {
        QFile file(storage()->attachmentFilePathName(attachmentId));
        ASSERT_TRUE(
            AttachmentStorageUtil::ensurePath(AttachmentStorageUtil::directoryOf(file.fileName())));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Gives the file its length without writing 512 MiB from here; the end of the block closes
        // it before the hashing starts.
        ASSERT_TRUE(file.resize(size));
    }
    test_support::LogCapture log;
    QPointer<AttachmentChecksumCalculator> calculator
        = new AttachmentChecksumCalculator(attachmentId, m_storage);
    calculator->startAndDeleteWhenFinished();
    // Has to be fetched while the calculator lives, since it is found as its child. The QPointer
    // then shows when it is gone too.
    QPointer<FileHashCalculator> hashing = calculator->findChild<FileHashCalculator*>();
    ASSERT_FALSE(hashing.isNull());
    // Forgets the events of the setup, so that an update found below can only stem from the
    // deletion or the hashing.
    m_events.clear();
    attachments()->deleteAttachmentByAttachmentId(attachmentId);
    EXPECT_TRUE(settleUntil([&] { return calculator.isNull() && hashing.isNull(); }));
    // The pool's task can outlast the objects that started it. Once it is done, another 100 ms of
    // waiting lets a late result arrive, if there is one, before the checks that there was none.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    settleUntil([] { return false; }, 100);
    EXPECT_EQ(m_events.filter(QStringLiteral("AttachmentUpdated")).size(), 0)
        << m_events.join(u'\n').toStdString();
    EXPECT_EQ(log.criticalCount(QStringLiteral("Attachment not found")), 0) << allTexts(log);
}

} // namespace
} // namespace attachment_storage_test
