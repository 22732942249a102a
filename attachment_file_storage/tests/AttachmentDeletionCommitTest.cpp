// Attachment files go only with a committed deletion of their rows: a failed COMMIT, or a crash
// before it, leaves every file and thumbnail of the pass in place.

#include "attachment_file_storage/tests/AttachmentStorageTestFixture.h"
#include "attachment_file_storage/tests/StorageStackOnDirectory.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserEngine.h"
#include "foundation/prime/src/TimeRange.h"
#include "storage/src/SQLiteDatabase.h"

#include <QProcess>
#include <QRandomGenerator>

#include <csignal>

using client_server_protocol::AttachmentChunkRequest;

namespace attachment_storage_test {
namespace {

/// One way the engine deletes attachments, with the attachments it takes.
struct Deletion
{
    const char* name;
    std::function<void()> run;
    QList<qint64> attachmentIds;
};

class AttachmentDeletionCommitTest : public AttachmentStorageTest
{
protected:
    /// An attachment of a new message, with its file and thumbnail on disk.
    qint64 addStoredAttachment(qint64 userId, qint64 roomId)
    {
        const qint64 attachmentId = addAttachment(addTextMessage(userId, roomId), 4);
        EXPECT_TRUE(storage()->setAttachment(attachmentId, QByteArray("file")));
        EXPECT_TRUE(storage()->setAttachmentThumbnail(attachmentId, QByteArray("thumb")));
        return attachmentId;
    }

    bool hasFile(qint64 attachmentId) const
    {
        return QFileInfo::exists(storage()->attachmentFilePathName(attachmentId));
    }
    bool hasThumbnail(qint64 attachmentId) const
    {
        return QFileInfo::exists(storageImpl()->thumbnailFilePathName(attachmentId));
    }

    /// The deletions of every engine path that deletes attachments, each on its own data:
    /// a single attachment, a room, a room's history, and a user with his messages and his
    /// private room, whose other member's attachment goes with it.
    QList<Deletion> makeDeletions()
    {
        const qint64 owner = addUser(QStringLiteral("owner"));
        const qint64 other = addUser(QStringLiteral("other"));
        const qint64 shared = addRoom({ owner, other });
        const qint64 single = addStoredAttachment(other, shared);
        const qint64 doomedRoom = addRoom({ other });
        const qint64 ofRoom = addStoredAttachment(other, doomedRoom);
        const qint64 clearedRoom = addRoom({ other });
        const qint64 ofHistory = addStoredAttachment(other, clearedRoom);
        const qint64 ofOwner = addStoredAttachment(owner, shared);
        const qint64 privateRoom = addRoom({ owner, other }, RoomType::Private);
        const qint64 ofPrivateRoom = addStoredAttachment(other, privateRoom);
        m_kept = addStoredAttachment(other, shared);
        m_events.clear();
        return {
            { "Attachment", [=, this] { attachments()->deleteAttachmentByAttachmentId(single); },
                { single } },
            { "Room", [=, this] { engine()->roomEngine()->deleteRoomByRoomId(doomedRoom); },
                { ofRoom } },
            { "History",
                [=, this] {
                    engine()->roomEngine()->clearChatHistory(clearedRoom, TimeRange(0, 100000));
                },
                { ofHistory } },
            { "User", [=, this] { engine()->userEngine()->deleteUserByUserId(owner); },
                { ofOwner, ofPrivateRoom } },
        };
    }

    /// Makes every COMMIT of a pass that deletes an attachment fail: the deletion leaves a
    /// deferred reference that dangles. Set through a second connection, as a damaged or
    /// full file would make the server's own COMMIT fail.
    void setFailingCommit(bool isFailing)
    {
        SQLiteDatabase database(m_stack.databaseFilePathName());
        database.exec(isFailing
                ? QStringLiteral(
                    "CREATE TABLE P (K INTEGER PRIMARY KEY); "
                    "CREATE TABLE D (K INTEGER REFERENCES P (K) DEFERRABLE INITIALLY DEFERRED); "
                    "CREATE TRIGGER DANGLE AFTER DELETE ON ATTACHMENT "
                    "BEGIN INSERT INTO D VALUES (-1); END;")
                : QStringLiteral("DROP TRIGGER DANGLE"));
    }

    QByteArray download(qint64 attachmentId)
    {
        const auto response
            = storage()->attachmentChunk(AttachmentChunkRequest(1, attachmentId, 0, 1000));
        return response.error().hasError() ? QByteArray("<error>") : response.data();
    }

    qint64 m_kept = 0;
};

TEST_F(AttachmentDeletionCommitTest, ALostPassRemovesNothingACommittedOneFileAndThumbnail)
{
    const QList<Deletion> deletions = makeDeletions();
    // Moved to another message: deleted and created again under its id in one pass.
    const qint64 mover = addUser(QStringLiteral("mover"));
    const qint64 moverRoom = addRoom({ mover });
    const qint64 moved = addStoredAttachment(mover, moverRoom);
    const Attachment movedRow = attachments()->findAttachmentByAttachmentId(moved);
    const qint64 target = addTextMessage(mover, moverRoom);
    endPass();
    setFailingCommit(true);

    test_support::LogCapture log;
    for (const Deletion& deletion : deletions)
        deletion.run();
    attachments()->updateAttachment(Attachment(moved, target, movedRow.roomId(),
        movedRow.attachmentState(), movedRow.fileName(), movedRow.fileSize(),
        movedRow.fileChecksum(), movedRow.properties(), movedRow.createdUtcMillis(),
        movedRow.lastModifiedUtcMillis() + 1));
    endPass();
    ASSERT_GE(log.criticalCount(QStringLiteral("constraint failed; COMMIT")), 1) << allTexts(log);
    for (const Deletion& deletion : deletions) {
        for (const qint64 id : deletion.attachmentIds) {
            EXPECT_TRUE(attachmentExists(id)) << deletion.name;
            EXPECT_EQ(download(id), QByteArray("file")) << deletion.name;
            EXPECT_TRUE(hasThumbnail(id)) << deletion.name;
        }
    }
    EXPECT_EQ(attachments()->findAttachmentByAttachmentId(moved).textMessageId(),
        movedRow.textMessageId());
    EXPECT_EQ(download(moved), QByteArray("file"));
    EXPECT_TRUE(hasThumbnail(moved));
    EXPECT_EQ(
        log.count(QtDebugMsg, QStringLiteral("Attachment file deleted for attachmentId:")), 0);

    setFailingCommit(false);
    for (const Deletion& deletion : deletions) {
        deletion.run();
        // Until the commit the bytes are still served: the row may yet come back.
        for (const qint64 id : deletion.attachmentIds)
            EXPECT_TRUE(hasFile(id) && hasThumbnail(id)) << deletion.name;
        endPass();
        for (const qint64 id : deletion.attachmentIds) {
            EXPECT_FALSE(attachmentExists(id)) << deletion.name;
            EXPECT_FALSE(hasFile(id)) << deletion.name;
            EXPECT_FALSE(hasThumbnail(id)) << deletion.name;
        }
    }
    EXPECT_EQ(download(m_kept), QByteArray("file"));
    EXPECT_TRUE(hasThumbnail(m_kept));
}

TEST_F(AttachmentDeletionCommitTest, ANewAttachmentNeverShowsWhatWasLeftAtItsId)
{
    const qint64 userId = addUser(QStringLiteral("u"));
    const qint64 roomId = addRoom({ userId });
    const qint64 before = addAttachment(addTextMessage(userId, roomId));
    endPass();
    // What a crash left of an attachment whose rows it took away: ids are handed out in order.
    const qint64 next = before + 1;
    ASSERT_TRUE(storage()->setAttachment(next, QByteArray("someone else's")));
    ASSERT_TRUE(storage()->setAttachmentThumbnail(next, QByteArray("their face")));

    ASSERT_EQ(addAttachment(addTextMessage(userId, roomId)), next);
    QByteArray thumbnail;
    EXPECT_FALSE(storage()->attachmentThumbnail(next, &thumbnail));
    EXPECT_FALSE(hasFile(next));
    const QString sourcePath = m_dir.filePath(QStringLiteral("upload.tmp"));
    {
        QFile source(sourcePath);
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("mine");
    }
    QFile source(sourcePath);
    EXPECT_TRUE(storage()->setAttachment(next, &source));
    EXPECT_EQ(fileBytes(next), QByteArray("mine"));
}

QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

/// The child of AttachmentDeletionChild.cpp on a directory, read line by line.
class DeletionChild
{
public:
    DeletionChild(const QString& dir, const QByteArray& file, const QByteArray& thumbnail)
    {
        m_process.start(QStringLiteral(ATTACHMENT_DELETION_CHILD),
            { dir, QString::fromLatin1(file.toHex()), QString::fromLatin1(thumbnail.toHex()) });
    }
    ~DeletionChild()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QByteArray nextLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return QByteArray("<nothing: ") + m_process.readAllStandardError() + '>';
        }
        return m_process.readLine().trimmed();
    }
    void tell(const char* line) { m_process.write(QByteArray(line) + '\n'); }
    bool killHard()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::CrashExit;
    }

private:
    QProcess m_process;
};

// A process killed between the deletion of an attachment and its pass's COMMIT: after the
// restart the attachment is there and downloads whole, thumbnail included.
TEST(AttachmentDeletionCrashTest, KilledBeforeTheCommitTheAttachmentDownloadsWholeAfterRestart)
{
    const QByteArray file = randomBytes(20000, 7);
    const QByteArray thumbnail = randomBytes(1000, 8);
    for (const bool isCommitted : { false, true }) {
        test_support::TempDir dir;
        qint64 attachmentId = 0;
        {
            DeletionChild child(dir.path(), file, thumbnail);
            attachmentId = child.nextLine().toLongLong();
            ASSERT_GT(attachmentId, 0);
            ASSERT_EQ(child.nextLine(), QByteArray("deleted"));
            if (isCommitted) {
                child.tell("commit");
                ASSERT_EQ(child.nextLine(), QByteArray("committed"));
            }
            ASSERT_TRUE(child.killHard());
        }

        StorageStackOnDirectory restarted(dir.path());
        const Attachment stored
            = restarted.engine()->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
        QByteArray storedThumbnail;
        const bool hasThumbnail
            = restarted.files()->attachmentThumbnail(attachmentId, &storedThumbnail);
        if (isCommitted) {
            EXPECT_TRUE(stored.isNull());
            EXPECT_FALSE(hasThumbnail);
            EXPECT_FALSE(
                QFileInfo::exists(restarted.files()->attachmentFilePathName(attachmentId)));
            continue;
        }
        ASSERT_FALSE(stored.isNull());
        EXPECT_EQ(stored.attachmentState(),
            AttachmentState(AttachmentState::ReadyForDownloadFromServerToClient));
        const auto response = restarted.files()->attachmentChunk(
            AttachmentChunkRequest(1, attachmentId, 0, int(stored.fileSize())));
        EXPECT_FALSE(response.error().hasError());
        EXPECT_EQ(response.data(), file);
        EXPECT_TRUE(hasThumbnail);
        EXPECT_EQ(storedThumbnail, thumbnail);
    }
}

} // namespace
} // namespace attachment_storage_test
