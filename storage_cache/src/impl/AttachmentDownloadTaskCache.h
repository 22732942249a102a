#pragma once

#include "storage/src/AttachmentDownloadTaskDao.h"

#include <QMap>
#include <QString>

#include <memory>

namespace storage_cache_impl {

/// The storage's download task table, held whole in memory from its first use on, by attachment
/// id. Writes go to the storage first and reach the copy only once the storage has taken them.
/// Unlike the table, it lists the tasks in ascending attachment id. Main thread only.
class AttachmentDownloadTaskCache : public AttachmentDownloadTaskDao
{
public:
    /// `attachmentDownloadTaskDao` stays owned by the storage, which outlives the cache.
    explicit AttachmentDownloadTaskCache(AttachmentDownloadTaskDao* attachmentDownloadTaskDao);
    ~AttachmentDownloadTaskCache() override;

    void insertOrReplaceAttachmentDownloadTask(const AttachmentDownloadTask& task) override;
    void deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    QList<AttachmentDownloadTask> selectAllAttachmentDownloadTasks() override;

    /// The loaded copy; the first call reads the whole table.
    QMap<qint64, AttachmentDownloadTask>* map();
    /// Drops the copy; the next use reads the table again.
    void clear();
    /// Never loads the table.
    QString toString() const;

private:
    AttachmentDownloadTaskDao* m_attachmentDownloadTaskDao;
    std::unique_ptr<QMap<qint64, AttachmentDownloadTask>> m_map;
};

} // namespace storage_cache_impl
