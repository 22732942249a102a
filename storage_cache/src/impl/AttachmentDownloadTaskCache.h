#pragma once

#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "storage/src/AttachmentDownloadTaskDao.h"
#include "storage_cache/src/impl/AttachmentTransferTaskCacheBase.h"

#include <QString>

namespace storage_cache_impl {

struct AttachmentDownloadTaskCacheTraits
{
    using Dao = AttachmentDownloadTaskDao;
    using Task = AttachmentDownloadTask;

    static constexpr auto selectAll = &Dao::selectAllAttachmentDownloadTasks;
    static constexpr auto insertOrReplace = &Dao::insertOrReplaceAttachmentDownloadTask;
    static constexpr auto deleteByAttachmentId = &Dao::deleteAttachmentDownloadTaskByAttachmentId;
};

/// The storage's download task table, held whole in memory from its first use on, by attachment
/// id. Writes go to the storage first and reach the copy only once the storage has taken them.
/// Unlike the table, it lists the tasks in ascending attachment id. Main thread only.
class AttachmentDownloadTaskCache
    : public AttachmentDownloadTaskDao,
      public AttachmentTransferTaskCacheBase<AttachmentDownloadTaskCacheTraits>
{
public:
    /// `attachmentDownloadTaskDao` stays owned by the storage, which outlives the cache.
    explicit AttachmentDownloadTaskCache(AttachmentDownloadTaskDao* attachmentDownloadTaskDao);

    void insertOrReplaceAttachmentDownloadTask(const AttachmentDownloadTask& task) override;
    void deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    QList<AttachmentDownloadTask> selectAllAttachmentDownloadTasks() override;

    /// Never loads the table.
    QString toString() const;
};

} // namespace storage_cache_impl
