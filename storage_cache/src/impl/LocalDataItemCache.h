#pragma once

#include "storage/src/LocalDataItemDao.h"

#include <QString>

namespace storage_cache_impl {

/// Keeps nothing: every call goes straight to the storage's own local data item table, the
/// snapshot's row included. It exists so that the storage cache hands out a cache object for
/// every table, all of one shape.
class LocalDataItemCache : public LocalDataItemDao
{
public:
    /// `localDataItemDao` stays owned by the storage, which outlives the cache.
    explicit LocalDataItemCache(LocalDataItemDao* localDataItemDao);

    qint64 nextLocalDataItemId() override;
    void insertOrReplaceLocalDataItem(const LocalDataItem& item) override;
    LocalDataItem findLocalDataItemByLocalDataItemId(qint64 localDataItemId) override;
    QList<LocalDataItem> selectLocalDataItemsByDataType(
        const LocalDataItemDataType& dataType, int limit) override;
    void deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId) override;
    void deleteLocalDataItemsByDataType(const LocalDataItemDataType& dataType) override;

    void clear();
    QString toString() const;

private:
    LocalDataItemDao* m_localDataItemDao;
};

} // namespace storage_cache_impl
