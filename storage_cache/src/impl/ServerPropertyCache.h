#pragma once

#include "model/permissions_options/src/ServerProperty.h"
#include "storage/src/ServerPropertyDao.h"

#include <QHash>
#include <QString>

namespace storage_cache_impl {

/// Remembers the storage's answer for each server property type asked for, a missing row's null
/// property included, and forgets all of them on any write. Main thread only.
class ServerPropertyCache : public ServerPropertyDao
{
public:
    /// `serverPropertyDao` stays owned by the storage, which outlives the cache.
    explicit ServerPropertyCache(ServerPropertyDao* serverPropertyDao);

    void insertOrReplaceServerProperty(const ServerProperty& serverProperty) override;
    ServerProperty findServerPropertyByServerPropertyType(
        const ServerPropertyType& serverPropertyType) override;

    void clear();
    QString toString() const;

private:
    ServerPropertyDao* m_serverPropertyDao;
    // Keyed by the type's value: a type compares by nothing else.
    QHash<int, ServerProperty> m_hash;
};

} // namespace storage_cache_impl
