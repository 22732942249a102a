/*
 * Tests how the progress of uploading and hashing reaches a room. The throttle tests pass
 * hand-written times to UploadProgressThrottle through sentTimes(), so they need no clock, and
 * check which reports pass and how many entries stay behind. The fixture tests go through the
 * storage instead: they append chunks or call the event sender directly, then compare the messages
 * gathered in m_roomMessages. Steps within a test build on each other, because throttle entries,
 * logs and messages carry over.
 */
#include "attachment_file_storage/tests/AttachmentStorageTestFixture.h"

#include "attachment_file_storage/src/impl/AttachmentUploadProgressEventSender.h"
#include "test_support/src/LogCapture.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using attachment_file_storage_impl::AttachmentUploadProgressEventSender;
using attachment_file_storage_impl::UploadProgressThrottle;

namespace attachment_storage_test {
namespace {

// One call of onReport(), written as { id, time, bytes }; onReport() itself takes the bytes before
// the time.
struct Report
{
    qint64 attachmentId;
    qint64 atMillis;
    qint64 bytes;
};

/// The times of the reports that are sent.
QList<qint64> sentTimes(UploadProgressThrottle& throttle, const QList<Report>& reports,
    qint64 fileSize, qint64 ofAttachmentId)
{
    QList<qint64> sent;
    for (const Report& report : reports) {
        // onReport() must stand first: && would otherwise skip it for other attachments, whose
        // reports also change the throttle's entries.
        if (throttle.onReport(report.attachmentId, report.bytes, fileSize, report.atMillis)
            && report.attachmentId == ofAttachmentId)
            sent.append(report.atMillis);
    }
    return sent;
}

TEST(UploadProgressThrottleTest, ChunksEvery100MsAreReportedAsTheWorkedExampleShows)
{
    QList<Report> reports;
    // The byte count is t + 1, so the report at 3000 ms is the one that reaches the file size of
    // 3001.
    for (qint64 t = 0; t <= 3000; t += 100)
        reports.append({ 7, t, t + 1 });
    UploadProgressThrottle throttle;
    // The gaps are 700 ms, not 600: the report at 600 is still held back and the next one passes.
    // The completing report at 3000 passes only 200 ms after the one at 2800.
    EXPECT_EQ(
        sentTimes(throttle, reports, 3001, 7), (QList<qint64> { 0, 700, 1400, 2100, 2800, 3000 }));
    EXPECT_EQ(throttle.entryCount(), 0);
}

TEST(UploadProgressThrottleTest, CompletingReportIsSentEvenRightAfterAnother)
{
    UploadProgressThrottle throttle;
    // The reports are 10 ms apart; the second passes because its 20 bytes are the whole file.
    EXPECT_EQ(sentTimes(throttle, { { 7, 1000, 10 }, { 7, 1010, 20 } }, 20, 7),
        (QList<qint64> { 1000, 1010 }));
    EXPECT_EQ(throttle.entryCount(), 0);
}

// Any attachment's report sweeps the stale entries of all; this one's next chunk is then
// reported again.
TEST(UploadProgressThrottleTest, OtherAttachmentsSweepStaleEntries)
{
    UploadProgressThrottle throttle;
    // Attachment 8's report at 501 drops 7's entry from 0, so 7 is sent again at 502. At 600 that
    // new entry is 98 ms old and holds the report back.
    EXPECT_EQ(
        sentTimes(throttle,
            { { 7, 0, 1 }, { 8, 300, 1 }, { 8, 501, 2 }, { 7, 502, 2 }, { 7, 600, 3 } }, 100, 7),
        (QList<qint64> { 0, 502 }));
    // 7's entry from 502 and 8's from 300 are left; the report at 5000 drops both and adds its
    // own.
    EXPECT_EQ(throttle.entryCount(), 2);
    EXPECT_EQ(sentTimes(throttle, { { 9, 5000, 1 } }, 100, 9), (QList<qint64> { 5000 }));
    EXPECT_EQ(throttle.entryCount(), 1);
}

TEST_F(AttachmentStorageTest, ProgressBeyondTheFileSizeIsDropped)
{
    const qint64 attachmentId = addUploadingAttachment(10);
    test_support::LogCapture log;
    AttachmentUploadProgressEventSender* sender = storageImpl()->uploadProgressEventSender();
    EXPECT_EQ(sender->parent(), storage());
    sender->onAttachmentChunkAppended(attachmentId, 11);
    EXPECT_EQ(
        log.criticalCount(QStringLiteral("attachment.fileSize() < numberOfUploadedBytes")), 1);
    // Both entry points look the attachment up, so each logs the unknown id once.
    sender->onAttachmentChunkAppended(999, 1);
    sender->sendAttachmentUploadProgressEvent(999, 1);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Attachment not found by attachmentId= 999")), 2)
        << allTexts(log);
    EXPECT_TRUE(m_roomMessages.isEmpty());
    sender->onAttachmentChunkAppended(attachmentId, 4);
    // One critical for the excess byte and two for the unknown id: the valid report adds none. It
    // is sent at once, so the rejected one does not hold it back.
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), 3);
    EXPECT_EQ(m_roomMessages, (QList<RoomMessage> { { m_roomId, 41, attachmentId, 4 } }));
}

// The file hashes in far less than 500 ms: no hashing progress, only the upload's.
TEST_F(AttachmentStorageTest, UploadReportsItsFirstAndItsCompletingChunkToTheRoom)
{
    const QByteArray content("0123456789");
    const qint64 attachmentId = addUploadingAttachment(10, sha1(content));
    // The running totals are 4, 7 and 10 bytes; 7 is neither the first nor the completing report
    // and follows 4 too closely to be sent.
    append(attachmentId, 0, content.left(4));
    append(attachmentId, 4, content.mid(4, 3));
    append(attachmentId, 7, content.mid(7));
    ASSERT_TRUE(settleUntil([&] {
        return stateOf(attachmentId) == AttachmentState::ReadyForDownloadFromServerToClient;
    }));
    EXPECT_EQ(m_roomMessages,
        (QList<RoomMessage> {
            { m_roomId, 41, attachmentId, 4 }, { m_roomId, 41, attachmentId, 10 } }));
}

// A file large enough to hash for longer than 500 ms reports the bytes hashed so far to the room.
TEST_F(AttachmentStorageTest, LongHashingReportsItsProgressToTheRoom)
{
    // 1536 MiB is 153 blocks of 10 MiB and 6 MiB more, so the file's end is not on a block
    // boundary.
    const qint64 size = 1536LL * 1024 * 1024;
    const qint64 attachmentId = addUploadingAttachment(size);
    {
        // The file is laid down directly, one byte short, so that a single appended byte completes
        // the upload. The inner block closes it before the storage writes to it.
        QFile file(storage()->attachmentFilePathName(attachmentId));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file.fileName()).path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size - 1));
    }
    append(attachmentId, size - 1, QByteArray("z"));
    // No checksum was passed to addUploadingAttachment(), so a mismatch is the expected end of the
    // hashing here.
    ASSERT_TRUE(settleUntil(
        [&] {
            return stateOf(attachmentId)
                == AttachmentState::ChecksumVerificationOnServerSideMismatch;
        },
        60000));
    // The completing chunk's report comes first; everything after it is the hashing's.
    ASSERT_GE(m_roomMessages.size(), 1);
    EXPECT_EQ(m_roomMessages.first(), (RoomMessage { m_roomId, 41, attachmentId, size }));
    const QList<RoomMessage> hashing = m_roomMessages.mid(1);
    // Hashing this much takes seconds, so at least one report falls inside the hashing.
    EXPECT_TRUE(std::any_of(hashing.cbegin(), hashing.cend(),
        [&](const RoomMessage& m) {
            return m.numberOfBytesDone > 0 && m.numberOfBytesDone < size;
        }))
        << hashing.size() << " hashing reports";
    // Starting from 0 with a strict comparison rules out zero and repeated byte counts.
    qint64 previous = 0;
    for (const RoomMessage& hashed : hashing) {
        // The expected byte count is taken from the message itself, so this line checks the other
        // fields.
        EXPECT_EQ(hashed, (RoomMessage { m_roomId, 41, attachmentId, hashed.numberOfBytesDone }));
        EXPECT_GT(hashed.numberOfBytesDone, previous);
        EXPECT_LE(hashed.numberOfBytesDone, size);
        // Bytes hashed so far come in whole blocks, the file's end apart.
        EXPECT_TRUE(
            hashed.numberOfBytesDone % (10 * 1024 * 1024) == 0 || hashed.numberOfBytesDone == size)
            << hashed.numberOfBytesDone;
        previous = hashed.numberOfBytesDone;
    }
}

} // namespace
} // namespace attachment_storage_test
