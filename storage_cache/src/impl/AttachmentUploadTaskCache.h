#pragma once

#include "storage/src/AttachmentUploadTaskDao.h"

#include <QMap>
#include <QString>

#include <memory>

namespace storage_cache_impl {

/// The storage's upload task table, held whole in memory from its first use on, by attachment
/// id. Writes go to the storage first and reach the copy only once the storage has taken them.
/// Unlike the table, it lists the tasks in ascending attachment id. Main thread only.
class AttachmentUploadTaskCache : public AttachmentUploadTaskDao
{
public:
    /// `attachmentUploadTaskDao` stays owned by the storage, which outlives the cache.
    explicit AttachmentUploadTaskCache(AttachmentUploadTaskDao* attachmentUploadTaskDao);
    ~AttachmentUploadTaskCache() override;

    void insertOrReplaceAttachmentUploadTask(const AttachmentUploadTask& task) override;
    void deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    QList<AttachmentUploadTask> selectAllAttachmentUploadTasks() override;

    /// The loaded copy; the first call reads the whole table.
    QMap<qint64, AttachmentUploadTask>* map();
    /// Drops the copy; the next use reads the table again.
    void clear();
    /// Never loads the table.
    QString toString() const;

private:
    AttachmentUploadTaskDao* m_attachmentUploadTaskDao;
    std::unique_ptr<QMap<qint64, AttachmentUploadTask>> m_map;
};

} // namespace storage_cache_impl
