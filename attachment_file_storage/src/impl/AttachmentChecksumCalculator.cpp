/*
 * Verifies a stored attachment file by hashing it and comparing the result with the checksum
 * recorded on the attachment. Progress signals become room messages, and the finished signal
 * becomes a state update in the engine. Two paths end the object: the finished signal, or an early
 * stop when the attachment is deleted or can no longer be found. The attachment is looked up by id
 * on each signal, since it may disappear while the hashing runs.
 */
#include "attachment_file_storage/src/impl/AttachmentChecksumCalculator.h"

#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"
#include "client_server_protocol/src/attachment/upload/AttachmentUploadProgressEvent.h"
#include "engine/src/AttachmentDeletedEngineEvent.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "foundation/file_hash_calculator/src/FileHashCalculator.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentState.h"

#include <QDebug>

namespace attachment_file_storage_impl {

// The storage is the parent, so destroying the storage also ends a hashing still under way.
// Listening to the engine starts here, before any hashing, so a deletion heard in between finds
// m_fileHashCalculator still null.
AttachmentChecksumCalculator::AttachmentChecksumCalculator(
    qint64 attachmentId, AttachmentFileStorageImpl* storage)
    : QObject(storage)
    , m_attachmentId(attachmentId)
    , m_storage(storage)
{
    connect(m_storage->engine(), &Engine::engineEvent, this,
        &AttachmentChecksumCalculator::onEngineEvent);
}

void AttachmentChecksumCalculator::startAndDeleteWhenFinished()
{
    const QString path = m_storage->attachmentFilePathName(m_attachmentId);
    auto* calculator = new FileHashCalculator(path, this);
    m_fileHashCalculator = calculator;
    connect(calculator, &FileHashCalculator::progress, this,
        &AttachmentChecksumCalculator::onFileHashCalculatorProgress);
    connect(calculator, &FileHashCalculator::finished, this,
        &AttachmentChecksumCalculator::onFileHashCalculatorFinished);
    calculator->startAndDeleteWhenFinished();
}

void AttachmentChecksumCalculator::onFileHashCalculatorProgress(qint64 bytesHashed, qint64)
{
    const Attachment attachment
        = m_storage->engine()->attachmentEngine()->findAttachmentByAttachmentId(m_attachmentId);
    if (attachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << m_attachmentId;
        stopAndDeleteLater();
        return;
    }
    m_storage->sendToRoom(attachment.roomId(),
        client_server_protocol::AttachmentUploadProgressEvent(m_attachmentId, bytesHashed));
}

void AttachmentChecksumCalculator::onFileHashCalculatorFinished(
    const QByteArray& hash, const QString& errorText)
{
    // Scheduled first so that each return below also ends this object. The deletion waits for the
    // event loop, so the members stay valid to the end of the method.
    deleteLater();
    // An empty hash means that the file could not be hashed. The attachment keeps its present
    // state, because a failed read proves no mismatch.
    if (hash.isEmpty()) {
        qCritical() << errorText;
        return;
    }
    AttachmentEngine* attachmentEngine = m_storage->engine()->attachmentEngine();
    const Attachment attachment = attachmentEngine->findAttachmentByAttachmentId(m_attachmentId);
    if (attachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << m_attachmentId;
        return;
    }
    // The hash is not empty here, so an attachment recorded without a checksum ends as a mismatch.
    const AttachmentState state = attachment.fileChecksum() == hash
        ? AttachmentState::ReadyForDownloadFromServerToClient
        : AttachmentState::ChecksumVerificationOnServerSideMismatch;
    attachmentEngine->updateAttachmentState(m_attachmentId, state);
    if (state.value() == AttachmentState::ChecksumVerificationOnServerSideMismatch) {
        qCritical() << state.name() << ":" << attachment.fileName() << ":"
                    << m_storage->attachmentFilePathName(m_attachmentId);
    }
}

void AttachmentChecksumCalculator::onEngineEvent(const EngineEvent& event)
{
    // The cast below is unchecked, so the event type has to be tested first.
    if (event.type().value() != EngineEventType::AttachmentDeleted)
        return;
    if (static_cast<const AttachmentDeletedEngineEvent&>(event).m_attachmentId == m_attachmentId)
        stopAndDeleteLater();
}

void AttachmentChecksumCalculator::stopAndDeleteLater()
{
    // A result already on its way must not set a state for a deleted attachment; the hashing
    // task stops when its calculator, a child of this object, goes.
    if (m_fileHashCalculator)
        disconnect(m_fileHashCalculator, nullptr, this, nullptr);
    disconnect(m_storage->engine(), nullptr, this, nullptr);
    deleteLater();
}

} // namespace attachment_file_storage_impl
