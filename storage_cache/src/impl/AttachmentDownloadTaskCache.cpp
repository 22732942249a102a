/*
 * Answers the calls of the download task DAO by passing each one to the shared whole-table copy.
 */
#include "storage_cache/src/impl/AttachmentDownloadTaskCache.h"

#include "foundation/prime/src/ToStringHelper.h"

namespace storage_cache_impl {

AttachmentDownloadTaskCache::AttachmentDownloadTaskCache(
    AttachmentDownloadTaskDao* attachmentDownloadTaskDao)
    : AttachmentTransferTaskCacheBase(attachmentDownloadTaskDao)
{ }

void AttachmentDownloadTaskCache::insertOrReplaceAttachmentDownloadTask(
    const AttachmentDownloadTask& task)
{
    // On first use the table is read after this write and already holds the task; putting it into
    // the copy again changes nothing.
    insertOrReplaceTask(task);
}

void AttachmentDownloadTaskCache::deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId)
{
    deleteTaskByAttachmentId(attachmentId);
}

AttachmentDownloadTask AttachmentDownloadTaskCache::findAttachmentDownloadTaskByAttachmentId(
    qint64 attachmentId)
{
    // An unknown id gives a default-constructed task.
    return findTaskByAttachmentId(attachmentId);
}

QList<AttachmentDownloadTask> AttachmentDownloadTaskCache::selectAllAttachmentDownloadTasks()
{
    return selectAllTasks();
}

QString AttachmentDownloadTaskCache::toString() const
{
    // Shows 0 both for an empty table and before the first load.
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + QString::number(loadedCount()) + QLatin1Char(']');
}

} // namespace storage_cache_impl
