/*
 * Stores the download tasks of attachments by handing every operation to a table template shared
 * through AttachmentTransferTaskTable. The traits supply the task type, the state type and the
 * SQL, and the class adds only the object that gives access to the database.
 */
#include "storage/src/impl/AttachmentDownloadTaskDaoImpl.h"

#include "model/media_attachments/src/AttachmentDownloadTask.h"
#include "storage/src/impl/AttachmentTransferTaskTable.h"

namespace storage_impl {

namespace {

// The texts must agree with one another on the column order id, path, state, since the selects use
// * and so follow the CREATE TABLE.
struct AttachmentDownloadTaskTableTraits
{
    using Task = AttachmentDownloadTask;
    using State = AttachmentDownloadTaskState;

    static constexpr const char* kCreateTable
        = "CREATE TABLE IF NOT EXISTS ATTACHMENT_DOWNLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
          "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES "
          "ATTACHMENT (ATTACHMENT_ID))";
    // The attachment id is the primary key, so a second task for the same attachment replaces the
    // first. SQLite removes the old row and inserts a new one, so a column left out here would
    // lose its stored value.
    static constexpr const char* kInsertOrReplace
        = "INSERT OR REPLACE INTO ATTACHMENT_DOWNLOAD_TASK "
          "(ATTACHMENT_ID, FILE_PATH_NAME, STATE ) VALUES "
          "(?, ?, ?)";
    static constexpr const char* kDeleteByAttachmentId
        = "DELETE FROM ATTACHMENT_DOWNLOAD_TASK WHERE ATTACHMENT_ID = ?";
    static constexpr const char* kSelectByAttachmentId
        = "SELECT * FROM ATTACHMENT_DOWNLOAD_TASK WHERE ATTACHMENT_ID = ?";
    // Asks for no order, so SQLite may return the tasks in any.
    static constexpr const char* kSelectAll = "SELECT * FROM ATTACHMENT_DOWNLOAD_TASK";
};

using Table = AttachmentTransferTaskTable<AttachmentDownloadTaskTableTraits>;

} // namespace

AttachmentDownloadTaskDaoImpl::AttachmentDownloadTaskDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    Table::createTable(m_needs);
}

void AttachmentDownloadTaskDaoImpl::insertOrReplaceAttachmentDownloadTask(
    const AttachmentDownloadTask& task)
{
    Table::insertOrReplace(m_needs, task);
}

void AttachmentDownloadTaskDaoImpl::deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId)
{
    Table::deleteByAttachmentId(m_needs, attachmentId);
}

AttachmentDownloadTask AttachmentDownloadTaskDaoImpl::findAttachmentDownloadTaskByAttachmentId(
    qint64 attachmentId)
{
    return Table::findByAttachmentId(m_needs, attachmentId);
}

QList<AttachmentDownloadTask> AttachmentDownloadTaskDaoImpl::selectAllAttachmentDownloadTasks()
{
    return Table::selectAll(m_needs);
}

AttachmentDownloadTask AttachmentDownloadTaskDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    return Table::fromRow(row);
}

} // namespace storage_impl
