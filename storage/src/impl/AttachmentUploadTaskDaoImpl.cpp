/*
 * Binds the shared transfer-task table logic to the upload side: a traits struct supplies the
 * model types and the SQL, and the DAO's methods forward to that template with the stored
 * DaoImplNeeds pointer. The constructor creates the table, so it is there before this object
 * prepares a statement on it. Rows come back through fromRow, which relies on the column order of
 * the table definition.
 */
#include "storage/src/impl/AttachmentUploadTaskDaoImpl.h"

#include "model/media_attachments/src/AttachmentUploadTask.h"
#include "storage/src/impl/AttachmentTransferTaskTable.h"

namespace storage_impl {

namespace {

struct AttachmentUploadTaskTableTraits
{
    using Task = AttachmentUploadTask;
    using State = AttachmentUploadTaskState;

    // The column order is a contract: both selects use SELECT *, and the template reads id, path
    // and state by position. The primary key allows one row per attachment, so a second task for
    // attachment 5 replaces the first.
    static constexpr const char* kCreateTable
        = "CREATE TABLE IF NOT EXISTS ATTACHMENT_UPLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
          "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES "
          "ATTACHMENT (ATTACHMENT_ID))";
    static constexpr const char* kInsertOrReplace
        = "INSERT OR REPLACE INTO ATTACHMENT_UPLOAD_TASK "
          "(ATTACHMENT_ID, FILE_PATH_NAME, STATE ) VALUES "
          "(?, ?, ?)";
    static constexpr const char* kDeleteByAttachmentId
        = "DELETE FROM ATTACHMENT_UPLOAD_TASK WHERE ATTACHMENT_ID = ?";
    static constexpr const char* kSelectByAttachmentId
        = "SELECT * FROM ATTACHMENT_UPLOAD_TASK WHERE ATTACHMENT_ID = ?";
    static constexpr const char* kSelectAll = "SELECT * FROM ATTACHMENT_UPLOAD_TASK";
};

using Table = AttachmentTransferTaskTable<AttachmentUploadTaskTableTraits>;

} // namespace

AttachmentUploadTaskDaoImpl::AttachmentUploadTaskDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    Table::createTable(m_needs);
}

void AttachmentUploadTaskDaoImpl::insertOrReplaceAttachmentUploadTask(
    const AttachmentUploadTask& task)
{
    Table::insertOrReplace(m_needs, task);
}

void AttachmentUploadTaskDaoImpl::deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    Table::deleteByAttachmentId(m_needs, attachmentId);
}

// With no row for the id the result is a default-constructed task, not an error.
AttachmentUploadTask AttachmentUploadTaskDaoImpl::findAttachmentUploadTaskByAttachmentId(
    qint64 attachmentId)
{
    return Table::findByAttachmentId(m_needs, attachmentId);
}

QList<AttachmentUploadTask> AttachmentUploadTaskDaoImpl::selectAllAttachmentUploadTasks()
{
    return Table::selectAll(m_needs);
}

AttachmentUploadTask AttachmentUploadTaskDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    return Table::fromRow(row);
}

} // namespace storage_impl
