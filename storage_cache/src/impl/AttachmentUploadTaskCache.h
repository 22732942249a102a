#pragma once

#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "storage/src/AttachmentUploadTaskDao.h"
#include "storage_cache/src/impl/AttachmentTransferTaskCacheBase.h"

#include <QString>

namespace storage_cache_impl {

struct AttachmentUploadTaskCacheTraits
{
    using Dao = AttachmentUploadTaskDao;
    using Task = AttachmentUploadTask;

    static constexpr auto selectAll = &Dao::selectAllAttachmentUploadTasks;
    static constexpr auto insertOrReplace = &Dao::insertOrReplaceAttachmentUploadTask;
    static constexpr auto deleteByAttachmentId = &Dao::deleteAttachmentUploadTaskByAttachmentId;
};

/// The storage's upload task table, held whole in memory from its first use on, by attachment
/// id. Writes go to the storage first and reach the copy only once the storage has taken them.
/// Unlike the table, it lists the tasks in ascending attachment id. Main thread only.
class AttachmentUploadTaskCache
    : public AttachmentUploadTaskDao,
      public AttachmentTransferTaskCacheBase<AttachmentUploadTaskCacheTraits>
{
public:
    /// `attachmentUploadTaskDao` stays owned by the storage, which outlives the cache.
    explicit AttachmentUploadTaskCache(AttachmentUploadTaskDao* attachmentUploadTaskDao);

    void insertOrReplaceAttachmentUploadTask(const AttachmentUploadTask& task) override;
    void deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    QList<AttachmentUploadTask> selectAllAttachmentUploadTasks() override;

    /// Never loads the table.
    QString toString() const;
};

} // namespace storage_cache_impl
