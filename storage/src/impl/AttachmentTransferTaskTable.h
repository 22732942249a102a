#pragma once

#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace storage_impl {

/// The logic shared by the attachment upload and download task tables, which differ only in
/// their names and model types. `Traits` names the `Task` and `State` types and the table's SQL
/// texts as literals: the statement pool keys statements by the literal's address.
template <typename Traits> class AttachmentTransferTaskTable
{
public:
    using Task = typename Traits::Task;

    static void createTable(DaoImplNeeds* needs)
    {
        needs->execSqlQuery(QByteArray(Traits::kCreateTable));
    }

    static void insertOrReplace(DaoImplNeeds* needs, const Task& task)
    {
        SQLiteStatementWrapper statement(needs->preparedStatement(Traits::kInsertOrReplace));
        statement.bind(task.attachmentId());
        statement.bind(task.filePathName());
        statement.bind(static_cast<qint32>(task.state().value()));
        statement.exec();
    }

    static void deleteByAttachmentId(DaoImplNeeds* needs, qint64 attachmentId)
    {
        SQLiteStatementWrapper statement(needs->preparedStatement(Traits::kDeleteByAttachmentId));
        statement.bind(attachmentId);
        statement.exec();
    }

    static Task findByAttachmentId(DaoImplNeeds* needs, qint64 attachmentId)
    {
        SQLiteStatementWrapper statement(needs->preparedStatement(Traits::kSelectByAttachmentId));
        statement.bind(attachmentId);
        if (statement.nextRow()) {
            return fromRow(&statement);
        }
        return Task();
    }

    static QList<Task> selectAll(DaoImplNeeds* needs)
    {
        QList<Task> result;
        SQLiteStatementWrapper statement(needs->preparedStatement(Traits::kSelectAll));
        while (statement.nextRow()) {
            result.append(fromRow(&statement));
        }
        return result;
    }

    static Task fromRow(SQLiteStatementWrapper* row)
    {
        const qint64 attachmentId = row->nextInt64();
        const QString filePathName = row->nextString();
        const qint32 state = row->nextInt32();
        return Task(attachmentId, filePathName, Traits::State::fromInt(state));
    }
};

} // namespace storage_impl
