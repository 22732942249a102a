#include "storage/src/impl/AttachmentDownloadTaskDaoImpl.h"

#include "model/src/AttachmentDownloadTask.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"

namespace storage_impl {

namespace {

const char* const kCreateTableSql
    = "CREATE TABLE IF NOT EXISTS ATTACHMENT_DOWNLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
      "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES "
      "ATTACHMENT (ATTACHMENT_ID))";
const char* const kInsertOrReplaceSql = "INSERT OR REPLACE INTO ATTACHMENT_DOWNLOAD_TASK "
                                        "(ATTACHMENT_ID, FILE_PATH_NAME, STATE ) VALUES "
                                        "(?, ?, ?)";
const char* const kDeleteByAttachmentIdSql
    = "DELETE FROM ATTACHMENT_DOWNLOAD_TASK WHERE ATTACHMENT_ID = ?";
const char* const kSelectByAttachmentIdSql
    = "SELECT * FROM ATTACHMENT_DOWNLOAD_TASK WHERE ATTACHMENT_ID = ?";
const char* const kSelectAllSql = "SELECT * FROM ATTACHMENT_DOWNLOAD_TASK";

} // namespace

AttachmentDownloadTaskDaoImpl::AttachmentDownloadTaskDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(QByteArray(kCreateTableSql));
}

void AttachmentDownloadTaskDaoImpl::insertOrReplaceAttachmentDownloadTask(
    const AttachmentDownloadTask& task)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kInsertOrReplaceSql));
    statement.bind(task.attachmentId());
    statement.bind(task.filePathName());
    statement.bind(static_cast<qint32>(task.state().value()));
    statement.exec();
}

void AttachmentDownloadTaskDaoImpl::deleteAttachmentDownloadTaskByAttachmentId(qint64 attachmentId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteByAttachmentIdSql));
    statement.bind(attachmentId);
    statement.exec();
}

AttachmentDownloadTask AttachmentDownloadTaskDaoImpl::findAttachmentDownloadTaskByAttachmentId(
    qint64 attachmentId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectByAttachmentIdSql));
    statement.bind(attachmentId);
    if (statement.nextRow()) {
        return fromRow(&statement);
    }
    return AttachmentDownloadTask();
}

QList<AttachmentDownloadTask> AttachmentDownloadTaskDaoImpl::selectAllAttachmentDownloadTasks()
{
    QList<AttachmentDownloadTask> result;
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectAllSql));
    while (statement.nextRow()) {
        result.append(fromRow(&statement));
    }
    return result;
}

AttachmentDownloadTask AttachmentDownloadTaskDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    const qint64 attachmentId = row->nextInt64();
    const QString filePathName = row->nextString();
    const qint32 state = row->nextInt32();
    return AttachmentDownloadTask(
        attachmentId, filePathName, AttachmentDownloadTaskState::fromInt(state));
}

} // namespace storage_impl
