#pragma once

#include "serialization/src/FlatSet.h"

#include <QList>
#include <QtGlobal>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace storage_cache_impl {

/// One entity held by an ExpiringCache, with the access id of its last use.
template <typename T> class ExpiringCacheEntry
{
public:
    ExpiringCacheEntry(qint64 key, const T& value)
        : m_key(key)
        , m_value(value)
    {
        renewAccessId();
    }

    void renewAccessId() { m_accessId = nextAccessIdCounter++; }

    /// Shared by every cache of one entity type and never reset, not even by a clear, so that a
    /// larger access id always means a more recent use.
    static inline qint64 nextAccessIdCounter = 0;

    const qint64 m_key;
    const T m_value;
    qint64 m_accessId = 0;
};

/// A bounded least-recently-used cache of whole entities by id. Inserting an entry or reading it
/// through value() makes it the most recent one; an insertion that takes the cache above its
/// limit forgets the least recent ones. It knows nothing of storage: its owner loads, inserts and
/// drops. Main thread only.
template <typename T> class ExpiringCache
{
public:
    using Entry = ExpiringCacheEntry<T>;

    explicit ExpiringCache(qint64 sizeLimit)
        : m_sizeLimit(sizeLimit)
    { }
    ExpiringCache(const ExpiringCache&) = delete;
    ExpiringCache& operator=(const ExpiringCache&) = delete;

    void insert(qint64 key, const T& value)
    {
        remove(key);
        auto entry = std::make_unique<Entry>(key, value);
        m_accessIdToEntryMap.emplace(entry->m_accessId, entry.get());
        m_keyToEntryHash.emplace(key, std::move(entry));
        ensureSizeLimit();
    }

    void remove(qint64 key)
    {
        const auto it = m_keyToEntryHash.find(key);
        if (it == m_keyToEntryHash.end())
            return;
        m_accessIdToEntryMap.erase(it->second->m_accessId);
        m_keyToEntryHash.erase(it);
    }

    void ensureSizeLimit()
    {
        // The emptiness test keeps a negative limit from spinning forever.
        while (size() > m_sizeLimit && !m_accessIdToEntryMap.empty()) {
            const auto leastRecent = m_accessIdToEntryMap.begin();
            const qint64 key = leastRecent->second->m_key;
            m_accessIdToEntryMap.erase(leastRecent);
            m_keyToEntryHash.erase(key);
        }
    }

    /// Leaves the recency order alone.
    bool contains(qint64 key) const { return m_keyToEntryHash.find(key) != m_keyToEntryHash.end(); }

    /// A copy of the key's value, which becomes the most recent entry; a default-constructed
    /// value, with nothing changed, when the key has no entry.
    T value(qint64 key)
    {
        const auto it = m_keyToEntryHash.find(key);
        if (it == m_keyToEntryHash.end())
            return T();
        Entry* entry = it->second.get();
        m_accessIdToEntryMap.erase(entry->m_accessId);
        entry->renewAccessId();
        m_accessIdToEntryMap.emplace(entry->m_accessId, entry);
        return entry->m_value;
    }

    void clear()
    {
        m_accessIdToEntryMap.clear();
        m_keyToEntryHash.clear();
    }

    qint64 size() const { return static_cast<qint64>(m_keyToEntryHash.size()); }
    qint64 sizeLimit() const { return m_sizeLimit; }

private:
    std::unordered_map<qint64, std::unique_ptr<Entry>> m_keyToEntryHash;
    // Ascending, so the first element is the least recently used entry.
    std::map<qint64, Entry*> m_accessIdToEntryMap;
    const qint64 m_sizeLimit;
};

/// The read path of the caches in front of a data-access object: a cached copy when there is one
/// (renewed as the most recent), otherwise what `load(key)` gives, cached unless it is null.
/// Null results are not cached, so an id that exists nowhere asks the storage every time.
template <typename T, typename Load>
T cachedOrLoaded(ExpiringCache<T>* cache, qint64 key, Load&& load)
{
    if (cache->contains(key))
        return cache->value(key);
    const T value = load(key);
    if (!value.isNull())
        cache->insert(key, value);
    return value;
}

/// cachedOrLoaded for each id in ascending order, leaving out the ids that exist nowhere. Each
/// uncached id costs one load.
template <typename T, typename Load>
QList<T> allCachedOrLoaded(ExpiringCache<T>* cache, const FlatSet<qint64>& keys, Load&& load)
{
    QList<T> values;
    values.reserve(keys.size());
    for (const qint64 key : keys) {
        const T value = cachedOrLoaded(cache, key, load);
        if (!value.isNull())
            values.append(value);
    }
    return values;
}

} // namespace storage_cache_impl
