#pragma once

#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkError.h"

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

namespace attachment_file_storage_impl {

class AttachmentFileStorageImpl;

/// One accepted chunk on its way into the attachment file. Answers once through the storage's
/// signal and then deletes itself; a partly written chunk goes on at the next green-timer tick.
/// Main thread only.
class AppendAttachmentChunkRoutine : public QObject
{
    Q_OBJECT

public:
    AppendAttachmentChunkRoutine(AttachmentFileStorageImpl* storage, int requestId,
        qint64 attachmentId, qint64 chunkOffset, const QByteArray& chunkData);
    ~AppendAttachmentChunkRoutine() override;

    qint64 attachmentId() const { return m_attachmentId; }
    /// The bytes not yet written.
    qsizetype chunkDataSize() const { return m_chunkData.size(); }
    bool isFinalized() const { return m_isFinalized; }

    void startAndDeleteLater();
    /// Answers with the error and schedules the deletion.
    void finalize(const AppendAttachmentChunkError& error);

signals:
    void isAboutToBeDestroyed(AppendAttachmentChunkRoutine* routine);

private:
    void onChunkDataHasWrittenCompletely();

    AttachmentFileStorageImpl* m_storage;
    int m_requestId;
    qint64 m_attachmentId;
    qint64 m_chunkOffset;
    QByteArray m_chunkData;
    bool m_isFinalized = false;
};

} // namespace attachment_file_storage_impl
