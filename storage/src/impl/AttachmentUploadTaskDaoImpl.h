#pragma once

#include "storage/src/AttachmentUploadTaskDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// The SQLite form of AttachmentUploadTaskDao over the table ATTACHMENT_UPLOAD_TASK, keyed by the
/// attachment id. Creating it on an existing database changes nothing.
class AttachmentUploadTaskDaoImpl : public AttachmentUploadTaskDao
{
public:
    explicit AttachmentUploadTaskDaoImpl(DaoImplNeeds* needs);

    void insertOrReplaceAttachmentUploadTask(const AttachmentUploadTask& task) override;
    void deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    AttachmentUploadTask findAttachmentUploadTaskByAttachmentId(qint64 attachmentId) override;
    QList<AttachmentUploadTask> selectAllAttachmentUploadTasks() override;

    /// Reads the current row of a "SELECT *" in column order.
    static AttachmentUploadTask fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
