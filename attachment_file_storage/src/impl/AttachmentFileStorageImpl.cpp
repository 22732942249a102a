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
#include "foundation/misc/src/FileUtil.h"

#include <QFile>
#include <QFileInfo>

namespace attachment_file_storage_impl {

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
    if (m_roomMessageSender)
        m_roomMessageSender(roomId, message);
}

QString AttachmentFileStorageImpl::thumbnailFilePathName(qint64 attachmentId) const
{
    return attachmentFilePathName(attachmentId) + QStringLiteral("_thumb.png");
}

bool AttachmentFileStorageImpl::deleteAttachmentFileAlongWithThumbnail(qint64 attachmentId)
{
    // A pooled file would keep the deleted bytes readable until its idle timeout.
    m_attachmentFilePool->removeAttachmentFile(attachmentId);
    return AttachmentStorageUtil::deleteFile(attachmentFilePathName(attachmentId));
}

void AttachmentFileStorageImpl::appendAttachmentChunk(
    const client_server_protocol::AppendAttachmentChunkRequest& request)
{
    auto* routine = new AppendAttachmentChunkRoutine(this, request.requestId(),
        request.attachmentId(), request.chunkOffset(), request.chunkData());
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
    if (data.isEmpty() && QFileInfo::exists(path) && !QFile::remove(path))
        return false;
    return writeWholeFile(path, data);
}

bool AttachmentFileStorageImpl::attachmentThumbnail(qint64 attachmentId, QByteArray* data)
{
    const QString path = thumbnailFilePathName(attachmentId);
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
        QFile file(filePathName);
        if (!file.open(QIODevice::WriteOnly, AttachmentStorageUtil::kFilePermissions))
            return false;
    }
    return FileUtil::writeAll(filePathName, data);
}

} // namespace attachment_file_storage_impl
