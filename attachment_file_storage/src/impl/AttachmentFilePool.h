#pragma once

#include <QHash>
#include <QObject>
#include <QtGlobal>

#include <functional>

namespace attachment_file_storage_impl {

class AttachmentFile;

/// Keeps attachment files open between chunks and reads; a file unused for 5,000 ms is
/// closed. Owns its files. Main thread only.
class AttachmentFilePool : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kIdleTimeoutMillis = 5000;

    /// `filePathName` names the file of an attachment id.
    AttachmentFilePool(std::function<QString(qint64)> filePathName, QObject* parent);
    ~AttachmentFilePool() override;

    /// The pooled file, or a new unopened one; either way its idle timeout starts again.
    AttachmentFile* getOrCreateAttachmentFile(qint64 attachmentId);
    /// Closes and forgets the attachment's file, if pooled, so that a deleted file is not held
    /// open.
    void removeAttachmentFile(qint64 attachmentId);
    bool contains(qint64 attachmentId) const { return m_hash.contains(attachmentId); }

private slots:
    void onAttachmentFileTimeout();

private:
    void resetTimeout(AttachmentFile* file);

    std::function<QString(qint64)> m_filePathName;
    QHash<qint64, AttachmentFile*> m_hash;
};

} // namespace attachment_file_storage_impl
