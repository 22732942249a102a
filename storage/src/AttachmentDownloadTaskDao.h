#pragma once

#include <QList>
#include <QtGlobal>

class AttachmentDownloadTask;

/// The ATTACHMENT_DOWNLOAD_TASK table: at most one task per attachment, naming the local file that
/// the attachment is received into and the task's state. A task refers to a stored attachment, so
/// it is deleted before its attachment. Main thread only; database failures raise
/// DataLayerException.
class AttachmentDownloadTaskDao
{
public:
    virtual ~AttachmentDownloadTaskDao() { }

    /// Replaces an existing task of the same attachment.
    virtual void insertOrReplaceAttachmentDownloadTask(const AttachmentDownloadTask& task) = 0;
    virtual void deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) = 0;
    /// The null task when the attachment has none.
    virtual AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId)
        = 0;
    /// Every task, in no particular order.
    virtual QList<AttachmentDownloadTask> selectAllAttachmentDownloadTasks() = 0;
};
