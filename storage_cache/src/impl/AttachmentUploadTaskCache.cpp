/*
 * Gives the upload task DAO's interface to the shared whole-table copy, which does the work.
 */
#include "storage_cache/src/impl/AttachmentUploadTaskCache.h"

#include "foundation/prime/src/ToStringHelper.h"

namespace storage_cache_impl {

AttachmentUploadTaskCache::AttachmentUploadTaskCache(
    AttachmentUploadTaskDao* attachmentUploadTaskDao)
    : AttachmentTransferTaskCacheBase(attachmentUploadTaskDao)
{ }

void AttachmentUploadTaskCache::insertOrReplaceAttachmentUploadTask(
    const AttachmentUploadTask& task)
{
    insertOrReplaceTask(task);
}

void AttachmentUploadTaskCache::deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    // On first use the table is read after the deletion, so removing the id from the copy finds
    // nothing and does no harm.
    deleteTaskByAttachmentId(attachmentId);
}

AttachmentUploadTask AttachmentUploadTaskCache::findAttachmentUploadTaskByAttachmentId(
    qint64 attachmentId)
{
    // May read the whole table, if nothing has loaded it yet.
    return findTaskByAttachmentId(attachmentId);
}

QList<AttachmentUploadTask> AttachmentUploadTaskCache::selectAllAttachmentUploadTasks()
{
    return selectAllTasks();
}

QString AttachmentUploadTaskCache::toString() const
{
    // The number counts loaded tasks, not rows in the table.
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + QString::number(loadedCount()) + QLatin1Char(']');
}

} // namespace storage_cache_impl
