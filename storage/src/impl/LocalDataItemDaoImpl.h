#pragma once

#include "storage/src/LocalDataItemDao.h"

#include <QString>

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// While a storage-cache snapshot item is stored, triggers on every other table delete it as
/// soon as anything else changes, so a surviving snapshot always matches the database.
class LocalDataItemDaoImpl : public LocalDataItemDao
{
public:
    explicit LocalDataItemDaoImpl(DaoImplNeeds* needs);

    qint64 nextLocalDataItemId() override;
    void insertOrReplaceLocalDataItem(const LocalDataItem& item) override;
    LocalDataItem findLocalDataItemByLocalDataItemId(qint64 localDataItemId) override;
    QList<LocalDataItem> selectLocalDataItemsByDataType(
        const LocalDataItemDataType& dataType, int limit) override;
    void deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId) override;
    void deleteLocalDataItemsByDataType(const LocalDataItemDataType& dataType) override;

    QList<QString> loadAvailableTableNames();
    void createTriggers();
    void removeTriggers();
    void createTrigger(const QString& tableName, const QString& operation);
    void removeTrigger(const QString& tableName, const QString& operation);
    static QString composeTriggerName(const QString& tableName, const QString& operation);

    static LocalDataItem fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
