/*
 * Writes one chunk into its attachment file, in as many passes as the writes need. Each pass looks
 * the attachment up, writes what the file takes and moves the offset past it; a remainder waits
 * for a zero-interval timer, while an error ends the routine. Once nothing remains, progress is
 * reported and the answer goes out. The later destruction is announced by a signal, on which the
 * queue starts the next chunk of the same attachment.
 */
#include "attachment_file_storage/src/impl/AppendAttachmentChunkRoutine.h"

#include "attachment_file_storage/src/impl/AttachmentChecksumCalculator.h"
#include "attachment_file_storage/src/impl/AttachmentFile.h"
#include "attachment_file_storage/src/impl/AttachmentFilePool.h"
#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"
#include "attachment_file_storage/src/impl/AttachmentUploadProgressEventSender.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentState.h"

#include <QDebug>

namespace attachment_file_storage_impl {

AppendAttachmentChunkRoutine::AppendAttachmentChunkRoutine(AttachmentFileStorageImpl* storage,
    int requestId, qint64 attachmentId, qint64 chunkOffset, const QByteArray& chunkData)
    : m_storage(storage)
    , m_requestId(requestId)
    , m_attachmentId(attachmentId)
    , m_chunkOffset(chunkOffset)
    , m_chunkData(chunkData)
{ }

// Emitted from the destructor body, while the members still exist, because the queue's slot reads
// `attachmentId()`.
AppendAttachmentChunkRoutine::~AppendAttachmentChunkRoutine() { emit isAboutToBeDestroyed(this); }

void AppendAttachmentChunkRoutine::startAndDeleteLater()
{
    // Looked up anew in every pass, since the attachment may be deleted between two ticks.
    AttachmentEngine* attachmentEngine = m_storage->engine()->attachmentEngine();
    const Attachment attachment = attachmentEngine->findAttachmentByAttachmentId(m_attachmentId);
    if (attachment.isNull()) {
        qDebug() << "The attachment was deleted during the upload process";
        finalize(AppendAttachmentChunkError::AttachmentNotFoundByAttachmentIdError);
        return;
    }
    qint64 actuallyWritten = 0;
    const AppendAttachmentChunkError error = m_storage->attachmentFilePool()
                                                 ->getOrCreateAttachmentFile(m_attachmentId)
                                                 ->writeAttachmentChunk(m_chunkOffset, m_chunkData,
                                                     attachment.fileSize(), &actuallyWritten);
    if (error != AppendAttachmentChunkError::NoError) {
        finalize(error);
        return;
    }
    // Checked before the count is used: 1200 reported for a 1000-byte chunk would empty the chunk
    // and leave the offset 200 too far, which would mislead the end-of-file test.
    if (actuallyWritten > m_chunkData.size()) {
        qCritical() << "actuallyWritten > m_chunkData.length()";
        finalize(AppendAttachmentChunkError::FileWriteError);
        return;
    }
    // Data and offset move together, so the next pass continues where this one stopped: 400 of
    // 1000 bytes written at offset 5000 leave 600 bytes for offset 5400.
    m_chunkData.remove(0, actuallyWritten);
    m_chunkOffset += actuallyWritten;
    if (m_chunkData.isEmpty()) {
        onChunkDataHasWrittenCompletely();
        finalize(AppendAttachmentChunkError::NoError);
        return;
    }
    // The rest goes on the next tick, so that other work runs in between.
    auto* timer = new GreenTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(0);
    // With `this` as the context, the call is dropped if the routine is destroyed before the tick.
    connect(timer, &GreenTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        startAndDeleteLater();
    });
    timer->start();
}

void AppendAttachmentChunkRoutine::finalize(const AppendAttachmentChunkError& error)
{
    emit m_storage->appendAttachmentChunkDone(
        client_server_protocol::AppendAttachmentChunkResponse(m_requestId, m_attachmentId, error));
    m_isFinalized = true;
    // Deferred, because callers up the stack still use the routine. Until it is destroyed it keeps
    // its place in the queue, and later chunks of the attachment wait.
    deleteLater();
}

void AppendAttachmentChunkRoutine::onChunkDataHasWrittenCompletely()
{
    AttachmentEngine* attachmentEngine = m_storage->engine()->attachmentEngine();
    const Attachment attachment = attachmentEngine->findAttachmentByAttachmentId(m_attachmentId);
    if (attachment.isNull()) {
        qCritical() << EngineError::msgAttachmentNotFoundByAttachmentId(m_attachmentId);
        return;
    }
    m_storage->uploadProgressEventSender()->onAttachmentChunkAppended(
        m_attachmentId, m_chunkOffset);
    // The offset now points just past the chunk, so equality means the chunk reached the end of
    // the file: 2000 bytes written at 8000 complete a file of 10000.
    if (attachment.fileSize() == m_chunkOffset) {
        attachmentEngine->updateAttachmentState(
            m_attachmentId, AttachmentState::ChecksumVerificationOnServerSideInProgress);
        (new AttachmentChecksumCalculator(m_attachmentId, m_storage))->startAndDeleteWhenFinished();
    }
}

} // namespace attachment_file_storage_impl
