#include "storage/src/impl/AttachmentUploadTaskDaoImpl.h"

#include "model/src/AttachmentUploadTask.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"

namespace storage_impl {

namespace {

const char* const kCreateTableSql
    = "CREATE TABLE IF NOT EXISTS ATTACHMENT_UPLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
      "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) REFERENCES "
      "ATTACHMENT (ATTACHMENT_ID))";
const char* const kInsertOrReplaceSql = "INSERT OR REPLACE INTO ATTACHMENT_UPLOAD_TASK "
                                        "(ATTACHMENT_ID, FILE_PATH_NAME, STATE ) VALUES "
                                        "(?, ?, ?)";
const char* const kDeleteByAttachmentIdSql
    = "DELETE FROM ATTACHMENT_UPLOAD_TASK WHERE ATTACHMENT_ID = ?";
const char* const kSelectByAttachmentIdSql
    = "SELECT * FROM ATTACHMENT_UPLOAD_TASK WHERE ATTACHMENT_ID = ?";
const char* const kSelectAllSql = "SELECT * FROM ATTACHMENT_UPLOAD_TASK";

} // namespace

AttachmentUploadTaskDaoImpl::AttachmentUploadTaskDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(QByteArray(kCreateTableSql));
}

void AttachmentUploadTaskDaoImpl::insertOrReplaceAttachmentUploadTask(
    const AttachmentUploadTask& task)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kInsertOrReplaceSql));
    statement.bind(task.attachmentId());
    statement.bind(task.filePathName());
    statement.bind(static_cast<qint32>(task.state().value()));
    statement.exec();
}

void AttachmentUploadTaskDaoImpl::deleteAttachmentUploadTaskByAttachmentId(qint64 attachmentId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteByAttachmentIdSql));
    statement.bind(attachmentId);
    statement.exec();
}

AttachmentUploadTask AttachmentUploadTaskDaoImpl::findAttachmentUploadTaskByAttachmentId(
    qint64 attachmentId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectByAttachmentIdSql));
    statement.bind(attachmentId);
    if (statement.nextRow()) {
        return fromRow(&statement);
    }
    return AttachmentUploadTask();
}

QList<AttachmentUploadTask> AttachmentUploadTaskDaoImpl::selectAllAttachmentUploadTasks()
{
    QList<AttachmentUploadTask> result;
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectAllSql));
    while (statement.nextRow()) {
        result.append(fromRow(&statement));
    }
    return result;
}

AttachmentUploadTask AttachmentUploadTaskDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    const qint64 attachmentId = row->nextInt64();
    const QString filePathName = row->nextString();
    const qint32 state = row->nextInt32();
    return AttachmentUploadTask(
        attachmentId, filePathName, AttachmentUploadTaskState::fromInt(state));
}

} // namespace storage_impl
