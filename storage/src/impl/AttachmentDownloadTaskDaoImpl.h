#pragma once

#include "storage/src/AttachmentDownloadTaskDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// The SQLite form of AttachmentDownloadTaskDao over the table ATTACHMENT_DOWNLOAD_TASK, keyed by
/// the attachment id. Creating it on an existing database changes nothing.
class AttachmentDownloadTaskDaoImpl : public AttachmentDownloadTaskDao
{
public:
    explicit AttachmentDownloadTaskDaoImpl(DaoImplNeeds* needs);

    void insertOrReplaceAttachmentDownloadTask(const AttachmentDownloadTask& task) override;
    void deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentDownloadTask findAttachmentDownloadTaskByAttachmentId(qint64 attachmentId) override;
    QList<AttachmentDownloadTask> selectAllAttachmentDownloadTasks() override;

    /// Reads the current row of a "SELECT *" in column order.
    static AttachmentDownloadTask fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
