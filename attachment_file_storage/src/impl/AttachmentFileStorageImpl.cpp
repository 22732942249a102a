/*
 * Stores attachments and their thumbnails at paths derived from the attachment id. Uploaded chunks
 * become routines in a queue that runs them in order for each attachment, while chunk reads go
 * straight to the file pool. Whole files and thumbnails are written and read by path, without the
 * pool. Deletion closes the pooled file first and can be held back until the rows' removal is
 * committed; the ids waiting for that are shared with the cleanup of leftover files.
 */
#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"

#include "attachment_file_storage/src/impl/AppendAttachmentChunkRoutine.h"
#include "attachment_file_storage/src/impl/AttachmentFile.h"
#include "attachment_file_storage/src/impl/AttachmentFilePool.h"
#include "attachment_file_storage/src/impl/AttachmentStorageUtil.h"
#include "attachment_file_storage/src/impl/AttachmentUploadProgressEventSender.h"
#include "attachment_file_storage/src/impl/EngineEventHandler.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "foundation/commit_gate/src/CommitGate.h"
#include "foundation/misc/src/FileUtil.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace attachment_file_storage_impl {

// The pool only stores the path function here and calls it when a file is first requested, after
// construction is complete.
AttachmentFileStorageImpl::AttachmentFileStorageImpl(Engine* engine, const QString& attachmentsDir,
    RoomMessageSender roomMessageSender, QObject* parent)
    : AttachmentFileStorage(parent)
    , m_engine(engine)
    , m_attachmentsDir(attachmentsDir)
    , m_roomMessageSender(std::move(roomMessageSender))
    , m_attachmentFilePool(new AttachmentFilePool(
          [this](qint64 attachmentId) { return attachmentFilePathName(attachmentId); }, this))
    , m_uploadProgressEventSender(new AttachmentUploadProgressEventSender(this))
{
    new EngineEventHandler(engine, this);
}

AttachmentFileStorageImpl::~AttachmentFileStorageImpl()
{
    // Before the pool goes: no routine may touch a file after it is closed.
    m_appendAttachmentChunkRoutineQueue.clear();
}

QString AttachmentFileStorageImpl::staticObjectName()
{
    return QString::fromLatin1(staticMetaObject.className());
}

QString AttachmentFileStorageImpl::attachmentFilePathName(qint64 attachmentId) const
{
    return AttachmentStorageUtil::attachmentFilePathName(attachmentId, m_attachmentsDir);
}

void AttachmentFileStorageImpl::sendToRoom(
    qint64 roomId, const client_server_protocol::NetworkMessage& message) const
{
    // Calling an empty std::function would throw, so without a sender the message is dropped.
    if (m_roomMessageSender)
        m_roomMessageSender(roomId, message);
}

QString AttachmentFileStorageImpl::thumbnailFilePathName(qint64 attachmentId) const
{
    return attachmentFilePathName(attachmentId) + kThumbnailSuffix;
}

bool AttachmentFileStorageImpl::deleteAttachmentFileAlongWithThumbnail(qint64 attachmentId)
{
    // A pooled file would keep the deleted bytes readable until its idle timeout.
    m_attachmentFilePool->removeAttachmentFile(attachmentId);
    return deleteFiles(attachmentFilePathName(attachmentId));
}

void AttachmentFileStorageImpl::deleteAttachmentFilesOnceCommitted(
    const QList<qint64>& attachmentIds, bool isLogged)
{
    // Marked before the callbacks are registered, so that the rest of the pass already sees the
    // ids. If attachment 7 is deleted and created again in one pass, removeLeftoverFiles(7) finds
    // it here and touches nothing.
    for (const qint64 attachmentId : attachmentIds)
        m_idsAwaitingDeletion.insert(attachmentId);
    // The commit may come after the storage is gone (the storage's own shutdown commits last);
    // the files still go then, by their paths.
    const QPointer<AttachmentFileStorageImpl> self(this);
    // Copied for the callback, which cannot read the member once the storage is gone.
    const QString attachmentsDir = m_attachmentsDir;
    // The first callback runs after the commit and deletes the files. The second runs when the
    // pass is lost: it only takes the ids off the waiting set, so that later cleanups treat them
    // normally again.
    CommitGate::ofThisThread().runWhenDurable(
        [self, attachmentsDir, attachmentIds, isLogged] {
            for (const qint64 attachmentId : attachmentIds) {
                if (self) {
                    self->m_idsAwaitingDeletion.remove(attachmentId);
                    self->deleteAttachmentFileAlongWithThumbnail(attachmentId);
                } else {
                    // deleteFiles is static and needs only the path. There is no pooled file to
                    // close, as the pool went with the storage.
                    deleteFiles(AttachmentStorageUtil::attachmentFilePathName(
                        attachmentId, attachmentsDir));
                }
                if (isLogged)
                    qDebug() << "Attachment file deleted for attachmentId:" << attachmentId;
            }
        },
        [self, attachmentIds] {
            if (!self)
                return;
            for (const qint64 attachmentId : attachmentIds)
                self->m_idsAwaitingDeletion.remove(attachmentId);
        });
}

void AttachmentFileStorageImpl::removeLeftoverFiles(qint64 attachmentId)
{
    if (!m_idsAwaitingDeletion.contains(attachmentId))
        deleteAttachmentFileAlongWithThumbnail(attachmentId);
}

bool AttachmentFileStorageImpl::deleteFiles(const QString& filePathName)
{
    // Both are attempted; either left behind is a failure.
    const bool isThumbnailDeleted
        = AttachmentStorageUtil::deleteFile(filePathName + kThumbnailSuffix);
    // The thumbnail's result was stored first because `&&` would otherwise skip the second
    // deletion after a failed one. A missing file counts as deleted, so an attachment without a
    // thumbnail is no failure. The thumbnail lies in the same directory, so that directory can be
    // emptied only by the second deletion.
    return AttachmentStorageUtil::deleteFile(filePathName) && isThumbnailDeleted;
}

void AttachmentFileStorageImpl::appendAttachmentChunk(
    const client_server_protocol::AppendAttachmentChunkRequest& request)
{
    auto* routine = new AppendAttachmentChunkRoutine(this, request.requestId(),
        request.attachmentId(), request.chunkOffset(), request.chunkData());
    // Scheduling may finish the routine before it returns. Such a routine is deleted here, and the
    // others stay with the queue. The pointer is read right afterwards, so the queue must not
    // delete the routine during this call.
    m_appendAttachmentChunkRoutineQueue.scheduleExecution(routine);
    if (routine->isFinalized())
        delete routine;
}

client_server_protocol::AttachmentChunkResponse AttachmentFileStorageImpl::attachmentChunk(
    const client_server_protocol::AttachmentChunkRequest& request)
{
    using client_server_protocol::AttachmentChunkResponse;
    using client_server_protocol::ResponseError;
    QByteArray data;
    // A negative length is refused before the pool is asked, so it neither creates an entry nor
    // restarts a timeout. A length over the limit is shortened, not refused: with frames of
    // 8,388,608 bytes, a request for 10,000,000 reads at most 8,323,072. The client therefore has
    // to go by the size of the data it receives.
    const bool isRead = request.dataChunkLength() >= 0
        && m_attachmentFilePool->getOrCreateAttachmentFile(request.attachmentId())
               ->readAttachmentChunk(request.dataChunkOffset(),
                   qMin(request.dataChunkLength(), kMaxChunkReadLength), &data);
    if (!isRead) {
        return AttachmentChunkResponse(request.requestId(),
            ResponseError(QStringLiteral("Cannot read attachment chunk")), request.attachmentId(),
            request.dataChunkOffset(), QByteArray());
    }
    return AttachmentChunkResponse(request.requestId(), ResponseError(), request.attachmentId(),
        request.dataChunkOffset(), data);
}

// QFile::copy does not overwrite, so this fails if a file already lies at the attachment's path.
// The source file stays where it is.
bool AttachmentFileStorageImpl::setAttachment(qint64 attachmentId, QFile* file)
{
    if (!file->exists())
        return false;
    const QString path = attachmentFilePathName(attachmentId);
    if (!AttachmentStorageUtil::ensurePath(AttachmentStorageUtil::directoryOf(path)))
        return false;
    // The copy takes the source's permissions; the stored file is owner only.
    return file->copy(path) && QFile::setPermissions(path, AttachmentStorageUtil::kFilePermissions);
}

bool AttachmentFileStorageImpl::setAttachment(qint64 attachmentId, const QByteArray& data)
{
    return writeWholeFile(attachmentFilePathName(attachmentId), data);
}

bool AttachmentFileStorageImpl::setAttachmentThumbnail(qint64 attachmentId, const QByteArray& data)
{
    const QString path = thumbnailFilePathName(attachmentId);
    // With empty data the old thumbnail is removed first, so writeWholeFile finds no file and
    // creates a new, empty one.
    if (data.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        return false;
    return writeWholeFile(path, data);
}

bool AttachmentFileStorageImpl::attachmentThumbnail(qint64 attachmentId, QByteArray* data)
{
    const QString path = thumbnailFilePathName(attachmentId);
    // Having no thumbnail is an ordinary case: the answer is false and `data` stays untouched.
    if (!QFileInfo(path).isFile())
        return false;
    return FileUtil::readAll(path, data);
}

bool AttachmentFileStorageImpl::writeWholeFile(const QString& filePathName, const QByteArray& data)
{
    if (!AttachmentStorageUtil::ensurePath(AttachmentStorageUtil::directoryOf(filePathName)))
        return false;
    // Made owner only before any byte is in it.
    if (!QFileInfo::exists(filePathName)) {
        // Opening creates an empty file with the right permissions, and the end of this block
        // closes it before writeAll works on the same path. An existing file skips this step.
        QFile file(filePathName);
        if (!file.open(QIODevice::WriteOnly, AttachmentStorageUtil::kFilePermissions))
            return false;
    }
    return FileUtil::writeAll(filePathName, data);
}

} // namespace attachment_file_storage_impl
