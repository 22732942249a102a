/*
 * Forwards each local data item call to the wrapped data-access object and hands its answer back
 * unchanged, so two identical reads cost two storage accesses.
 */
#include "storage_cache/src/impl/LocalDataItemCache.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/text_messages/src/LocalDataItem.h"

namespace storage_cache_impl {

// The pointer must be non-null and outlive this object, since each forwarding call dereferences
// it; nothing is read from the storage here.
LocalDataItemCache::LocalDataItemCache(LocalDataItemDao* localDataItemDao)
    : m_localDataItemDao(localDataItemDao)
{ }

qint64 LocalDataItemCache::nextLocalDataItemId()
{
    return m_localDataItemDao->nextLocalDataItemId();
}

void LocalDataItemCache::insertOrReplaceLocalDataItem(const LocalDataItem& item)
{
    m_localDataItemDao->insertOrReplaceLocalDataItem(item);
}

LocalDataItem LocalDataItemCache::findLocalDataItemByLocalDataItemId(qint64 localDataItemId)
{
    return m_localDataItemDao->findLocalDataItemByLocalDataItemId(localDataItemId);
}

QList<LocalDataItem> LocalDataItemCache::selectLocalDataItemsByDataType(
    const LocalDataItemDataType& dataType, int limit)
{
    return m_localDataItemDao->selectLocalDataItemsByDataType(dataType, limit);
}

void LocalDataItemCache::deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId)
{
    m_localDataItemDao->deleteLocalDataItemByLocalDataItemId(localDataItemId);
}

void LocalDataItemCache::deleteLocalDataItemsByDataType(const LocalDataItemDataType& dataType)
{
    m_localDataItemDao->deleteLocalDataItemsByDataType(dataType);
}

// Nothing to drop: no item is held here that could go stale, and the stored rows stay as they are.
void LocalDataItemCache::clear() { }

QString LocalDataItemCache::toString() const
{
    // The suffix is a constant about this object, not a row count, so it reads the same however
    // many items the table has.
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QStringLiteral("[Empty]");
}

} // namespace storage_cache_impl
