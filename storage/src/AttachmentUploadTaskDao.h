#pragma once

#include <QList>
#include <QtGlobal>

class AttachmentUploadTask;

/// The ATTACHMENT_UPLOAD_TASK table: at most one task per attachment, naming the local file that
/// the attachment is sent from and the task's state. A task refers to a stored attachment, so it is
/// deleted before its attachment. Main thread only; database failures raise DataLayerException.
class AttachmentUploadTaskDao
{
public:
    virtual ~AttachmentUploadTaskDao() { }

    /// Replaces an existing task of the same attachment.
    virtual void insertOrReplaceAttachmentUploadTask(const AttachmentUploadTask& task) = 0;
    virtual void deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId) = 0;
    /// The null task when the attachment has none.
    virtual AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) = 0;
    /// Every task, in no particular order.
    virtual QList<AttachmentUploadTask> selectAllAttachmentUploadTasks() = 0;
};
