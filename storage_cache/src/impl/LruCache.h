#pragma once

#include "storage_cache/src/StorageCache.h"

#include <QHash>
#include <QtGlobal>

#include <functional>
#include <list>
#include <utility>

namespace storage_cache_impl {

/// Values by key, at most `maxEntries` of them and, by the byte estimate each value is given, at
/// most `maxBytes` in all; the least recently used go first. Above the byte bound a value may
/// first be shrunk in place (setShrinker), the least recently used first; only what still does
/// not fit goes. The one just stored always stays, even when it alone is above the byte bound,
/// so that the caller can use what it stored. An entry its owner pins (setPinned) never goes
/// either: the cache then holds more than its bounds, by the pinned entries, until they are
/// unpinned and the next change applies the bounds again. Pointers to values stay valid until
/// their entry goes. Main thread only.
template <typename Key, typename Value> class LruCache
{
public:
    explicit LruCache(const StorageCacheBound& bound)
        : m_bound(bound)
    { }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    void setBound(const StorageCacheBound& bound)
    {
        m_bound = bound;
        evict(nullptr);
    }
    const StorageCacheBound& bound() const { return m_bound; }
    /// Gives up what a value can do without and returns its new byte estimate.
    void setShrinker(std::function<qint64(const Key&, Value*)> shrinker)
    {
        m_shrinker = std::move(shrinker);
    }
    /// Whether the entry of the key must stay, whatever the bounds.
    void setPinned(std::function<bool(const Key&)> isPinned) { m_isPinned = std::move(isPinned); }

    /// The value, made the most recently used one; null when there is none.
    Value* find(const Key& key)
    {
        const auto it = m_positions.constFind(key);
        if (it == m_positions.cend())
            return nullptr;
        m_entries.splice(m_entries.begin(), m_entries, *it);
        return &m_entries.front().value;
    }
    /// The value without changing its place; for change notices, which are no use of it.
    Value* peek(const Key& key)
    {
        const auto it = m_positions.constFind(key);
        return it == m_positions.cend() ? nullptr : &(*it)->value;
    }
    const Value* peek(const Key& key) const
    {
        const auto it = m_positions.constFind(key);
        return it == m_positions.cend() ? nullptr : &(*it)->value;
    }
    bool contains(const Key& key) const { return m_positions.contains(key); }

    /// Stores the value as the most recently used one, replacing one of the same key, and lets
    /// the least recently used others go beyond the bound.
    Value* insert(const Key& key, Value value, qint64 bytes)
    {
        remove(key);
        m_entries.push_front(Entry { key, std::move(value), bytes });
        m_positions.insert(key, m_entries.begin());
        m_bytes += bytes;
        Value* stored = &m_entries.front().value;
        evict(stored);
        return stored;
    }
    /// A value changed in place tells its new estimate here.
    void setBytes(const Key& key, qint64 bytes)
    {
        const auto it = m_positions.constFind(key);
        if (it == m_positions.cend())
            return;
        m_bytes += bytes - (*it)->bytes;
        (*it)->bytes = bytes;
        evict(&(*it)->value);
    }
    bool remove(const Key& key)
    {
        const auto it = m_positions.constFind(key);
        if (it == m_positions.cend())
            return false;
        m_bytes -= (*it)->bytes;
        m_entries.erase(*it);
        m_positions.erase(it);
        return true;
    }
    void clear()
    {
        m_positions.clear();
        m_entries.clear();
        m_bytes = 0;
    }

    qint64 size() const { return static_cast<qint64>(m_positions.size()); }
    qint64 bytes() const { return m_bytes; }

    /// Most recently used first.
    template <typename Visit> void forEach(Visit&& visit) const
    {
        for (const Entry& entry : m_entries)
            visit(entry.key, entry.value);
    }

private:
    struct Entry
    {
        Key key;
        Value value;
        qint64 bytes;
    };

    void evict(const Value* keep)
    {
        if (m_shrinker && m_bytes > m_bound.maxBytes) {
            for (auto it = m_entries.rbegin(); it != m_entries.rend() && m_bytes > m_bound.maxBytes;
                 ++it) {
                if (&it->value == keep)
                    continue;
                const qint64 bytes = m_shrinker(it->key, &it->value);
                m_bytes += bytes - it->bytes;
                it->bytes = bytes;
            }
        }
        while (size() > qMax<qint64>(m_bound.maxEntries, 1)
            || (m_bytes > m_bound.maxBytes && size() > 1)) {
            // The least recently used entry goes, unless it is the one to keep (the most
            // recently used one, or the one just changed in place) or pinned.
            auto victim = m_entries.end();
            while (victim != m_entries.begin()) {
                --victim;
                if (&victim->value != keep && !(m_isPinned && m_isPinned(victim->key)))
                    break;
                if (victim == m_entries.begin())
                    return;
            }
            if (victim == m_entries.end())
                return;
            m_bytes -= victim->bytes;
            m_positions.remove(victim->key);
            m_entries.erase(victim);
        }
    }

    StorageCacheBound m_bound;
    std::function<qint64(const Key&, Value*)> m_shrinker;
    std::function<bool(const Key&)> m_isPinned;
    std::list<Entry> m_entries;
    QHash<Key, typename std::list<Entry>::iterator> m_positions;
    qint64 m_bytes = 0;
};

} // namespace storage_cache_impl
