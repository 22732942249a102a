#pragma once

#include <QList>
#include <QObject>
#include <QtGlobal>

class AttachmentUploadTask;
template <typename T> class FlatSet;

/// The tasks of attachment files being uploaded.
/// Main thread only; a failed check logs one critical line and changes nothing.
class AttachmentUploadTaskEngine : public QObject
{
public:
    explicit AttachmentUploadTaskEngine(QObject* parent);

    virtual void createAttachmentUploadTask(const AttachmentUploadTask& task) = 0;
    virtual void updateAttachmentUploadTask(const AttachmentUploadTask& task) = 0;
    virtual void deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual void deleteAttachmentUploadTasksByAttachmentIds(const FlatSet<qint64>& attachmentIds)
        = 0;
    virtual AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(
        qint64 attachmentId) const = 0;
    virtual QList<AttachmentUploadTask> attachmentUploadTasks() const = 0;
};
