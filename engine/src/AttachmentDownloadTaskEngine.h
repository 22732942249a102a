#pragma once

#include <QList>
#include <QObject>
#include <QtGlobal>

class AttachmentDownloadTask;
template <typename T> class FlatSet;

/// The tasks of attachment files being downloaded.
/// Main thread only; a failed check logs one critical line and changes nothing.
class AttachmentDownloadTaskEngine : public QObject
{
public:
    explicit AttachmentDownloadTaskEngine(QObject* parent);

    virtual void createAttachmentDownloadTask(const AttachmentDownloadTask& task) = 0;
    virtual void updateAttachmentDownloadTask(const AttachmentDownloadTask& task) = 0;
    virtual void deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) = 0;
    virtual void deleteAttachmentDownloadTasksByAttachmentIds(const FlatSet<qint64>& attachmentIds)
        = 0;
    virtual AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(
        qint64 attachmentId) const = 0;
    virtual QList<AttachmentDownloadTask> attachmentDownloadTasks() const = 0;
    virtual void deleteDanglingAttachmentDownloadTasks() = 0;
};
