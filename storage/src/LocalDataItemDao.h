#pragma once

#include <QList>
#include <QtGlobal>

class LocalDataItem;
class LocalDataItemDataType;

/// The LOCAL_DATA_ITEM table: the system's own opaque records. Storing an item of type
/// StorageCache arms triggers that delete such items on any other change of the database.
class LocalDataItemDao
{
public:
    virtual ~LocalDataItemDao() { }

    virtual qint64 nextLocalDataItemId() = 0;
    /// Committed at once, with every other write of the current pass.
    virtual void insertOrReplaceLocalDataItem(const LocalDataItem& item) = 0;
    virtual LocalDataItem findLocalDataItemByLocalDataItemId(qint64 localDataItemId) = 0;
    /// A limit of -1 selects all; others follow the library's LIMIT rules.
    virtual QList<LocalDataItem> selectLocalDataItemsByDataType(
        const LocalDataItemDataType& dataType, int limit)
        = 0;
    virtual void deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId) = 0;
    virtual void deleteLocalDataItemsByDataType(const LocalDataItemDataType& dataType) = 0;
};
