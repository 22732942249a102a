#pragma once

#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkError.h"

#include <QFile>
#include <QObject>
#include <QtGlobal>

class QByteArray;

namespace attachment_file_storage_impl {

/// One attachment file, opened by its first write (read-write) or read (read-only), unbuffered.
/// Writes only ever truncate or append, never past the size the client reported. Destroying it
/// closes the file. Main thread only.
class AttachmentFile : public QObject
{
    Q_OBJECT

public:
    AttachmentFile(qint64 attachmentId, const QString& filePathName);
    ~AttachmentFile() override;

    qint64 attachmentId() const { return m_attachmentId; }

    /// `actuallyWritten` is 0 on every error; the file keeps what was written before.
    AppendAttachmentChunkError writeAttachmentChunk(qint64 chunkOffset, const QByteArray& chunkData,
        qint64 attachmentFileSizeReportedByClient, qint64* actuallyWritten);
    /// Up to `chunkLength` bytes at the offset, none at or past the end; false, with
    /// `chunkData` untouched, on a failure.
    bool readAttachmentChunk(qint64 chunkOffset, int chunkLength, QByteArray* chunkData);

private:
    qint64 m_attachmentId;
    QFile m_file;
};

} // namespace attachment_file_storage_impl
