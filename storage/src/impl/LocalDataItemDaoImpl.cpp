/*
 * Stores typed data blobs in LOCAL_DATA_ITEM and keeps a StorageCache item only as long as the
 * other tables stay unchanged. Storing such an item puts insert, delete and update triggers on the
 * tables that exist then; the first row change in one of them deletes the item inside SQLite, with
 * no code here involved. Deleting by the StorageCache type drops the triggers again. Ids come from
 * the shared counter, whose own table carries triggers too.
 */
#include "storage/src/impl/LocalDataItemDaoImpl.h"

#include "model/text_messages/src/LocalDataItem.h"
#include "model/users_rooms/src/EntityType.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"

namespace storage_impl {

namespace {

// Creation and removal both loop over this list, so a trigger made for an operation here is also
// found when dropping.
const QString triggerOperations[] = {
    QStringLiteral("INSERT"),
    QStringLiteral("DELETE"),
    QStringLiteral("UPDATE"),
};

} // namespace

LocalDataItemDaoImpl::LocalDataItemDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery("CREATE TABLE IF NOT EXISTS LOCAL_DATA_ITEM (LOCAL_DATA_ITEM_ID INTEGER "
                          "PRIMARY KEY, DATA_TYPE INTEGER NOT NULL, DATA BLOB)");
    // Selects and deletes by type use this index, and so does the DELETE inside the triggers,
    // which runs for each changed row.
    m_needs->createIndexesIfNotExists(
        QStringLiteral("LOCAL_DATA_ITEM"), { QStringLiteral("DATA_TYPE") });
}

// Take the id before storing a snapshot: the counter writes ID_COUNTER, and once that table has
// its triggers, such a write deletes the stored snapshot.
qint64 LocalDataItemDaoImpl::nextLocalDataItemId()
{
    return m_needs->idCounter()->nextEntityId(EntityType(EntityType::LocalDataItem));
}

void LocalDataItemDaoImpl::insertOrReplaceLocalDataItem(const LocalDataItem& item)
{
    {
        // The inner scope destroys the insert's wrapper before the schema is changed and the
        // transaction committed.
        SQLiteStatementWrapper statement(
            m_needs->preparedStatement("INSERT OR REPLACE INTO LOCAL_DATA_ITEM "
                                       "(LOCAL_DATA_ITEM_ID, DATA_TYPE, DATA) VALUES (?, ?, ?)"));
        statement.bind(item.localDataItemId());
        statement.bind(qint32(item.dataType().value()));
        statement.bind(item.data());
        statement.exec();
    }
    // The triggers come after the row, and LOCAL_DATA_ITEM itself gets none, so storing the
    // snapshot does not delete it.
    if (item.dataType() == LocalDataItemDataType::StorageCache) {
        createTriggers();
    }
    // Commits the row together with its triggers, because execSqlQuery joins the transaction that
    // the insert opened.
    m_needs->forceCommitTransaction();
}

LocalDataItem LocalDataItemDaoImpl::findLocalDataItemByLocalDataItemId(qint64 localDataItemId)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement("SELECT * FROM LOCAL_DATA_ITEM WHERE LOCAL_DATA_ITEM_ID = ?"));
    statement.bind(localDataItemId);
    if (!statement.nextRow()) {
        return LocalDataItem();
    }
    return fromRow(&statement);
}

QList<LocalDataItem> LocalDataItemDaoImpl::selectLocalDataItemsByDataType(
    const LocalDataItemDataType& dataType, int limit)
{
    // A limit of -1 means all rows. The two cases need separate literals, as only one has a second
    // parameter; a limit of 0 gives an empty list.
    SQLiteStatementWrapper statement(limit == -1
            ? m_needs->preparedStatement("SELECT * FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = ? ORDER "
                                         "BY LOCAL_DATA_ITEM_ID ASC")
            : m_needs->preparedStatement("SELECT * FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = ? ORDER "
                                         "BY LOCAL_DATA_ITEM_ID ASC LIMIT ?"));
    statement.bind(qint32(dataType.value()));
    if (limit != -1) {
        statement.bind(qint32(limit));
    }
    QList<LocalDataItem> items;
    while (statement.nextRow()) {
        items.append(fromRow(&statement));
    }
    return items;
}

void LocalDataItemDaoImpl::deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement("DELETE FROM LOCAL_DATA_ITEM WHERE LOCAL_DATA_ITEM_ID = ?"));
    statement.bind(localDataItemId);
    statement.exec();
}

void LocalDataItemDaoImpl::deleteLocalDataItemsByDataType(const LocalDataItemDataType& dataType)
{
    {
        SQLiteStatementWrapper statement(
            m_needs->preparedStatement("DELETE FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = ?"));
        statement.bind(qint32(dataType.value()));
        statement.exec();
    }
    // Done after the rows are gone, so later changes to other tables no longer pay for a trigger.
    // Deleting a single item by its id leaves the triggers in place.
    if (dataType == LocalDataItemDataType::StorageCache) {
        removeTriggers();
    }
}

QList<QString> LocalDataItemDaoImpl::loadAvailableTableNames()
{
    // SQLite refuses triggers on its own tables, hence the exclusion of sqlite_stat1. The names
    // are collected into a list, so this query's wrapper is gone before the callers change the
    // schema being read.
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement("SELECT name FROM sqlite_schema WHERE type == 'table' and name "
                                   "!= 'LOCAL_DATA_ITEM' and name != 'sqlite_stat1'"));
    QList<QString> names;
    while (statement.nextRow()) {
        names.append(statement.nextString());
    }
    return names;
}

void LocalDataItemDaoImpl::createTriggers()
{
    for (const QString& tableName : loadAvailableTableNames()) {
        for (const QString& operation : triggerOperations) {
            createTrigger(tableName, operation);
        }
    }
}

void LocalDataItemDaoImpl::removeTriggers()
{
    for (const QString& tableName : loadAvailableTableNames()) {
        for (const QString& operation : triggerOperations) {
            removeTrigger(tableName, operation);
        }
    }
}

void LocalDataItemDaoImpl::createTrigger(const QString& tableName, const QString& operation)
{
    // Triggers outlive the snapshot they delete, so the next snapshot may find them present; IF
    // NOT EXISTS accepts that. The type's number is written into the text because a trigger body
    // cannot take bound parameters.
    const QString sql = QStringLiteral("CREATE TRIGGER IF NOT EXISTS ")
        + composeTriggerName(tableName, operation) + QStringLiteral(" AFTER ") + operation
        + QStringLiteral(" ON ") + tableName
        + QStringLiteral(" BEGIN DELETE FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = ")
        + QString::number(int(LocalDataItemDataType::StorageCache)) + QStringLiteral(";END");
    m_needs->execSqlQuery(sql.toUtf8());
}

void LocalDataItemDaoImpl::removeTrigger(const QString& tableName, const QString& operation)
{
    m_needs->execSqlQuery(
        (QStringLiteral("DROP TRIGGER IF EXISTS ") + composeTriggerName(tableName, operation))
            .toUtf8());
}

// Creation and removal must agree on this name: ATTACHMENT with INSERT gives
// ON_ATTACHMENT_ROW_INSERT.
QString LocalDataItemDaoImpl::composeTriggerName(const QString& tableName, const QString& operation)
{
    return QStringLiteral("ON_") + tableName + QStringLiteral("_ROW_") + operation;
}

LocalDataItem LocalDataItemDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    // The reads advance through the columns in table order, so they stand as separate statements;
    // as constructor arguments their order would be unspecified.
    const qint64 localDataItemId = row->nextInt64();
    const LocalDataItemDataType dataType = LocalDataItemDataType::fromInt(row->nextInt32());
    const QByteArray data = row->nextByteArray();
    return LocalDataItem(localDataItemId, dataType, data);
}

} // namespace storage_impl
