/*
 * Tests how upload chunks reach attachment files: the offset and size rules, the answer to each
 * request, the state after a chunk and the waiting of chunks behind one another. Most tests add an
 * uploading attachment, append chunks and compare m_answers with the file's bytes and the state.
 * The tests on WaitingRoutinesTest schedule routines on a queue of their own instead, to see which
 * run at once and which wait. Whatever finishes later, such as the checksum verification, is
 * awaited with settleUntil.
 */
#include "attachment_file_storage/tests/AttachmentStorageTestFixture.h"

#include "attachment_file_storage/src/impl/AppendAttachmentChunkRoutine.h"
#include "attachment_file_storage/src/impl/AppendAttachmentChunkRoutineQueue.h"
#include "attachment_file_storage/src/impl/AttachmentFilePool.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QFileInfo>

using attachment_file_storage_impl::AppendAttachmentChunkRoutine;
using attachment_file_storage_impl::AppendAttachmentChunkRoutineQueue;

namespace attachment_storage_test {
namespace {

using E = AppendAttachmentChunkError;

// The first 4 of 10 bytes leave the upload in progress; the other 6 at offset 4 make 4 + 6 = 10,
// which starts the verification.
TEST_F(AttachmentStorageTest, TenByteUploadInTwoChunksIsVerified)
{
    const QByteArray content("0123456789");
    const qint64 attachmentId = addUploadingAttachment(10, sha1(content));
    append(attachmentId, 0, content.left(4), 1);
    EXPECT_EQ(m_answers, (QList<Answer> { { 1, E::NoError } }));
    EXPECT_EQ(stateOf(attachmentId), AttachmentState::UploadFromClientToServerInProgress);

    append(attachmentId, 4, content.mid(4), 2);
    EXPECT_EQ(m_answers, (QList<Answer> { { 1, E::NoError }, { 2, E::NoError } }));
    EXPECT_EQ(stateOf(attachmentId), AttachmentState::ChecksumVerificationOnServerSideInProgress);
    EXPECT_EQ(fileBytes(attachmentId), content);

    EXPECT_TRUE(settleUntil([&] {
        return stateOf(attachmentId) == AttachmentState::ReadyForDownloadFromServerToClient;
    }));
    // Finished routines must leave the queue, or they would hold up later chunks of their
    // attachment.
    EXPECT_EQ(storageImpl()->appendAttachmentChunkRoutineQueue().allRoutines().size(), 0);
}

// One chunk sent to a file in a known condition, with the answer, bytes and log expected from it.
struct WriteCase
{
    const char* name;
    qint64 fileSize; ///< as the client reported it
    const char* before; ///< the file's bytes before the chunk; null for no file
    qint64 offset;
    const char* chunk;
    AppendAttachmentChunkError::Value error;
    // The file's bytes after the chunk; a refused chunk can still have shortened the file.
    const char* after;
    // Part of the one critical message expected; with a length of zero, no critical message may
    // appear.
    const char* log;
};

class AppendAttachmentChunkWriteTest : public AttachmentStorageTest,
                                       public ::testing::WithParamInterface<WriteCase>
{
};

// A chunk may start at the file's end or before it, in which case the file is first cut to the
// offset. It may not leave a gap or reach beyond the reported size.
TEST_P(AppendAttachmentChunkWriteTest, WritesOnlyAtTheEndAndNeverPastTheReportedSize)
{
    const WriteCase& c = GetParam();
    const qint64 attachmentId = addUploadingAttachment(c.fileSize);
    if (c.before != nullptr) {
        // Puts the earlier bytes in place without an append, so m_answers holds only the answer to
        // the chunk under test.
        ASSERT_TRUE(storage()->setAttachment(attachmentId, QByteArray(c.before)));
    }
    test_support::LogCapture log;
    append(attachmentId, c.offset, QByteArray(c.chunk), 9);
    EXPECT_EQ(m_answers, (QList<Answer> { { 9, c.error } }));
    EXPECT_EQ(fileBytes(attachmentId), QByteArray(c.after));
    if (qstrlen(c.log) > 0)
        EXPECT_EQ(log.criticalCount(QString::fromLatin1(c.log)), 1) << allTexts(log);
    else
        EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty()) << allTexts(log);
    // Completion takes both a successful answer and a full file: "Completing" ends with 6 of 6
    // bytes, while "AtTheEnd" stops at 6 of 10 and stays in progress.
    const bool isComplete = c.error == E::NoError && qint64(qstrlen(c.after)) == c.fileSize;
    EXPECT_EQ(stateOf(attachmentId),
        isComplete ? AttachmentState::ChecksumVerificationOnServerSideInProgress
                   : AttachmentState::UploadFromClientToServerInProgress);
}

// "RestartInTheMiddle" cuts abcdefg to abc and writes XY at offset 3, giving abcXY. "PastTheEnd"
// is refused because offset 5 would leave byte 4 of a four-byte file unwritten.
// "TooLongAfterTruncation" first cuts 0123 to 01 and then refuses abcd, since 2 + 4 exceeds 5, so
// the two bytes remain.
INSTANTIATE_TEST_SUITE_P(Rules, AppendAttachmentChunkWriteTest,
    ::testing::Values(WriteCase { "FirstChunk", 10, nullptr, 0, "0123", E::NoError, "0123", "" },
        WriteCase { "AtTheEnd", 10, "0123", 4, "45", E::NoError, "012345", "" },
        WriteCase { "RestartTruncates", 10, "abcdefg", 0, "012", E::NoError, "012", "" },
        WriteCase { "RestartInTheMiddle", 10, "abcdefg", 3, "XY", E::NoError, "abcXY", "" },
        WriteCase { "PastTheEnd", 10, "0123", 5, "5", E::WrongChunkOffsetError, "0123",
            "Chunk offset is greater than file size:" },
        WriteCase { "NegativeOffset", 10, "0123", -1, "5", E::WrongChunkOffsetError, "0123",
            "Chunk offset differs from file size:" },
        WriteCase { "TooLongFromTheEnd", 5, "0123", 4, "45", E::ChunkDataTooLongError, "0123",
            "chunkData too long:" },
        // The truncation to the offset comes before the size check.
        WriteCase { "TooLongAfterTruncation", 5, "0123", 2, "abcd", E::ChunkDataTooLongError, "01",
            "chunkData too long:" },
        WriteCase { "Completing", 6, "0123", 4, "45", E::NoError, "012345", "" },
        WriteCase { "EmptyFileCompletedByEmptyChunk", 0, nullptr, 0, "", E::NoError, "", "" }),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// The empty chunk is what completes this upload, as 0 bytes at offset 0 reach the size of 0.
TEST_F(AttachmentStorageTest, EmptyAttachmentIsVerifiedAgainstTheDigestOfNothing)
{
    const qint64 attachmentId = addUploadingAttachment(0, sha1(QByteArray()));
    append(attachmentId, 0, QByteArray());
    EXPECT_EQ(stateOf(attachmentId), AttachmentState::ChecksumVerificationOnServerSideInProgress);
    EXPECT_TRUE(settleUntil([&] {
        return stateOf(attachmentId) == AttachmentState::ReadyForDownloadFromServerToClient;
    }));
}

// A chunk for an unknown id is taken for a late one of a deleted attachment, so it is logged at
// debug level. It must not even create the attachments directory.
TEST_F(AttachmentStorageTest, MissingAttachmentIsAnsweredNotFound)
{
    test_support::LogCapture log;
    append(12345, 0, QByteArray("x"), 3);
    EXPECT_EQ(m_answers, (QList<Answer> { { 3, E::AttachmentNotFoundByAttachmentIdError } }));
    EXPECT_EQ(
        log.count(QtDebugMsg, QStringLiteral("The attachment was deleted during the upload")), 1);
    EXPECT_FALSE(QFileInfo::exists(m_attachmentsDir));
}

// Routines that wait behind a running one, as chunks do that arrive while an earlier chunk of
// their attachment is still being written.
class WaitingRoutinesTest : public AttachmentStorageTest
{
protected:
    // The routine does nothing until it is scheduled, and the tests never delete it themselves;
    // they wait for it to disappear from the queue.
    AppendAttachmentChunkRoutine* routine(
        int requestId, qint64 attachmentId, qint64 offset, const QByteArray& data)
    {
        return new AppendAttachmentChunkRoutine(
            storageImpl(), requestId, attachmentId, offset, data);
    }

    // Separate from the storage's own queue, so its list and byte sum hold just what the test
    // scheduled.
    AppendAttachmentChunkRoutineQueue m_queue;
};

// Requests 1 and 3 are each the first for their attachment and are answered within
// scheduleExecution. Request 2 has to wait although the bytes before it are already written,
// because routine 1 still exists.
TEST_F(WaitingRoutinesTest, NextChunkRunsOnlyOnceThePreviousRoutineIsDestroyed)
{
    const qint64 attachmentId = addUploadingAttachment(6);
    const qint64 otherId = addUploadingAttachment(2);
    m_queue.scheduleExecution(routine(1, attachmentId, 0, "012"));
    m_queue.scheduleExecution(routine(2, attachmentId, 3, "345"));
    // Another attachment's chunk does not wait for them.
    m_queue.scheduleExecution(routine(3, otherId, 0, "ab"));
    EXPECT_EQ(m_answers, (QList<Answer> { { 1, E::NoError }, { 3, E::NoError } }));
    // Only waiting data counts: the 3 bytes of "345", not the "012" and "ab" already written.
    EXPECT_EQ(m_queue.summaryChunkDataSize(), 3);
    EXPECT_EQ(m_queue.toString().count(QStringLiteral("summaryChunkDataSize()=3")), 1)
        << m_queue.toString().toStdString();

    EXPECT_TRUE(settleUntil([&] { return m_answers.size() == 3; }));
    EXPECT_EQ(m_answers.last(), (Answer { 2, E::NoError }));
    // An answer is given before its routine is destroyed, so the emptying of the queue needs a
    // wait of its own.
    EXPECT_TRUE(settleUntil([&] { return m_queue.allRoutines().isEmpty(); }));
    EXPECT_EQ(fileBytes(attachmentId), QByteArray("012345"));
}

// Chunk 1 is written before the deletion. Chunks 2 and 3 look for the attachment when their turn
// comes, so each still gets an answer, though a negative one.
TEST_F(WaitingRoutinesTest, AttachmentDeletedDuringTheUploadEndsTheWaitingChunks)
{
    const qint64 attachmentId = addUploadingAttachment(9);
    m_queue.scheduleExecution(routine(1, attachmentId, 0, "012"));
    m_queue.scheduleExecution(routine(2, attachmentId, 3, "345"));
    m_queue.scheduleExecution(routine(3, attachmentId, 6, "678"));
    attachments()->deleteAttachmentByAttachmentId(attachmentId);
    EXPECT_TRUE(settleUntil([&] { return m_queue.allRoutines().isEmpty(); }));
    EXPECT_EQ(m_answers,
        (QList<Answer> { { 1, E::NoError }, { 2, E::AttachmentNotFoundByAttachmentIdError },
            { 3, E::AttachmentNotFoundByAttachmentIdError } }));
    // Chunk 1 created the file and the deletion takes it away; the late chunks must not bring it
    // back.
    EXPECT_FALSE(QFileInfo::exists(storage()->attachmentFilePathName(attachmentId)));
}

TEST_F(WaitingRoutinesTest, OverTheBoundEveryDroppedChunkIsAnsweredWithUnknownError)
{
    // The reported size of 1 GiB is far above what is sent, so no chunk can fail for being too
    // long.
    const qint64 attachmentId = addUploadingAttachment(1LL << 30);
    const qint64 otherId = addUploadingAttachment(1LL << 30);
    const QByteArray block(32 * 1024 * 1024, 'z');
    m_queue.scheduleExecution(routine(1, attachmentId, 0, "head"));
    // 4 x 32 MiB waiting is exactly the bound, which is still accepted.
    for (int requestId = 2; requestId <= 5; ++requestId)
        m_queue.scheduleExecution(routine(requestId, attachmentId, 4, block));
    m_queue.scheduleExecution(routine(6, otherId, 0, "x"));
    EXPECT_EQ(m_answers, (QList<Answer> { { 1, E::NoError }, { 6, E::NoError } }));
    // The bound is compared with what already waits, without the new chunk. Request 7 finds 4 x 32
    // = 128 MiB and is accepted, which makes 160 MiB; the single byte of request 8 then finds the
    // bound exceeded, and all waiting chunks of both attachments are dropped along with it.
    m_queue.scheduleExecution(routine(7, attachmentId, 4, block));
    EXPECT_EQ(m_answers.size(), 2);

    test_support::LogCapture log;
    m_queue.scheduleExecution(routine(8, otherId, 1, "y"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Max summaryChunkDataSize exceeded;")), 1);
    EXPECT_TRUE(m_queue.allRoutines().isEmpty());
    QList<int> unknown;
    for (const Answer& answer : std::as_const(m_answers)) {
        if (answer.error == E::UnknownError)
            unknown.append(answer.requestId);
    }
    // The order in which dropped chunks are answered does not matter here, so the ids are sorted
    // before the comparison.
    std::sort(unknown.begin(), unknown.end());
    EXPECT_EQ(unknown, (QList<int> { 2, 3, 4, 5, 7, 8 }));
    EXPECT_EQ(m_answers.size(), 8);
    // Nothing of the dropped chunks reached the files.
    EXPECT_EQ(fileBytes(attachmentId), QByteArray("head"));
    EXPECT_EQ(fileBytes(otherId), QByteArray("x"));
    // The condition never holds, so this only lets time pass, in which a dropped routine that
    // still ran would add a ninth answer.
    settleUntil([] { return false; }, 100);
    EXPECT_EQ(m_answers.size(), 8);
}

// A read must not shift the place of the next write. It asks for 10 bytes and gets the 3 that
// exist, after which the chunk at offset 3 still continues the file.
TEST_F(AttachmentStorageTest, ReadBetweenChunksDoesNotBreakTheUpload)
{
    const qint64 attachmentId = addUploadingAttachment(6);
    append(attachmentId, 0, QByteArray("abc"), 1);
    const auto read = storage()->attachmentChunk(
        client_server_protocol::AttachmentChunkRequest(5, attachmentId, 0, 10));
    EXPECT_EQ(read.data(), QByteArray("abc"));
    append(attachmentId, 3, QByteArray("def"), 2);
    EXPECT_EQ(m_answers, (QList<Answer> { { 1, E::NoError }, { 2, E::NoError } }));
    EXPECT_EQ(fileBytes(attachmentId), QByteArray("abcdef"));
}

TEST_F(AttachmentStorageTest, IdleFileIsClosedAndTheNextChunkContinuesAtItsSize)
{
    const qint64 attachmentId = addUploadingAttachment(6);
    append(attachmentId, 0, QByteArray("abc"), 1);
    EXPECT_TRUE(storageImpl()->attachmentFilePool()->contains(attachmentId));
    // The file leaves the pool only after it has been idle for a while, hence the long limit. The
    // next append has to open it again and accept offset 3 from the size on disk.
    EXPECT_TRUE(settleUntil(
        [&] { return !storageImpl()->attachmentFilePool()->contains(attachmentId); }, 15000));
    append(attachmentId, 3, QByteArray("def"), 2);
    EXPECT_EQ(m_answers, (QList<Answer> { { 1, E::NoError }, { 2, E::NoError } }));
    EXPECT_EQ(fileBytes(attachmentId), QByteArray("abcdef"));
}

} // namespace
} // namespace attachment_storage_test
