#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

class EngineEvent;
class FileHashCalculator;

namespace attachment_file_storage_impl {

class AttachmentFileStorageImpl;

/// Hashes one completed attachment file on the global thread pool, reports the hashing
/// progress to the attachment's room and moves the attachment to verified or mismatched.
/// Deletes itself when done, or early when the attachment is deleted, which stops the hashing.
/// Main thread only.
class AttachmentChecksumCalculator : public QObject
{
    Q_OBJECT

public:
    AttachmentChecksumCalculator(qint64 attachmentId, AttachmentFileStorageImpl* storage);

    void startAndDeleteWhenFinished();

private slots:
    void onFileHashCalculatorProgress(qint64 bytesHashed, qint64 fileSize);
    void onFileHashCalculatorFinished(const QByteArray& hash, const QString& errorText);
    void onEngineEvent(const EngineEvent& event);

private:
    /// Hears nothing more from the hashing and schedules the deletion that stops it.
    void stopAndDeleteLater();

    qint64 m_attachmentId;
    AttachmentFileStorageImpl* m_storage;
    QPointer<FileHashCalculator> m_fileHashCalculator;
};

} // namespace attachment_file_storage_impl
