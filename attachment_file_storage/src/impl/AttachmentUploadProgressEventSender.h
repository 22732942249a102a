#pragma once

#include <QHash>
#include <QObject>
#include <QtGlobal>

namespace attachment_file_storage_impl {

class AttachmentFileStorageImpl;

/// Decides which upload progress reports reach the clients: the first after a quiet period of
/// an attachment, then none while its entry is younger than 500 ms, and always the completing
/// one. Every non-completing report sweeps the entries older than 500 ms, so the table holds
/// only attachments reported in the last half second.
class UploadProgressThrottle
{
public:
    static constexpr qint64 kWindowMillis = 500;

    /// True when the report is to be sent. The caller has checked that the byte count does not
    /// exceed the file size.
    bool onReport(
        qint64 attachmentId, qint64 numberOfUploadedBytes, qint64 fileSize, qint64 nowUtcMillis);
    qsizetype entryCount() const { return m_lastSentUtcMillis.size(); }

private:
    QHash<qint64, qint64> m_lastSentUtcMillis;
};

/// Sends `AttachmentUploadProgressEvent`s to the connections of an attachment's room: the
/// bytes stored during an upload, throttled per attachment. One per server: a child of the
/// server's attachment file storage. Main thread only.
class AttachmentUploadProgressEventSender : public QObject
{
    Q_OBJECT

public:
    explicit AttachmentUploadProgressEventSender(AttachmentFileStorageImpl* storage);

    /// After each completely written chunk, with the end offset of that chunk.
    void onAttachmentChunkAppended(qint64 attachmentId, qint64 numberOfUploadedBytes);
    void sendAttachmentUploadProgressEvent(qint64 attachmentId, qint64 numberOfUploadedBytes);

private:
    AttachmentFileStorageImpl* m_storage;
    UploadProgressThrottle m_throttle;
};

} // namespace attachment_file_storage_impl
