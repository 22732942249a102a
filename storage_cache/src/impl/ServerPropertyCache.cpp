/*
 * Remembers server properties by the integer value of their type, filling the hash one lookup at a
 * time; a write goes to the storage and then empties the whole hash, so each type is fetched again
 * when next asked for.
 */
#include "storage_cache/src/impl/ServerPropertyCache.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "model/permissions_options/src/ServerPropertyType.h"

namespace storage_cache_impl {

ServerPropertyCache::ServerPropertyCache(ServerPropertyDao* serverPropertyDao)
    : m_serverPropertyDao(serverPropertyDao)
{ }

void ServerPropertyCache::insertOrReplaceServerProperty(const ServerProperty& serverProperty)
{
    // Comes before the clearing: if the storage raises, the hash stays as it was.
    m_serverPropertyDao->insertOrReplaceServerProperty(serverProperty);
    // The stored form is what a later read must give, so the written value is not kept.
    m_hash.clear();
}

ServerProperty ServerPropertyCache::findServerPropertyByServerPropertyType(
    const ServerPropertyType& serverPropertyType)
{
    const int key = int(serverPropertyType.value());
    const auto it = m_hash.constFind(key);
    if (it != m_hash.cend()) {
        return it.value();
    }
    const ServerProperty property
        = m_serverPropertyDao->findServerPropertyByServerPropertyType(serverPropertyType);
    // Whatever the storage answered is kept, even its answer for a type it has no row for. Two
    // lookups of one type therefore cost one query, until a write or clear() comes between them.
    m_hash.insert(key, property);
    return property;
}

void ServerPropertyCache::clear() { m_hash.clear(); }

QString ServerPropertyCache::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_hash.size()"), QString::number(m_hash.size()));
    return helper.toString();
}

} // namespace storage_cache_impl
