/*
 * Keeps two views of the same entries, one sorted by due time for the service pass and one hashed
 * by timer for lookups. Each change must update both, and a timer has at most one entry.
 */
#include "foundation/green_timer/src/impl/GreenTimerMap.h"

namespace green_timer_impl {

void GreenTimerMap::reinsert(qint64 key, const GreenTimer* timer)
{
    // Without this a restarted timer would keep its old entry too and fire twice.
    remove(timer);
    // QMultiMap places a new entry before the existing entries of the same key.
    m_schedule.insert(key, timer);
    m_backIndex.insert(timer, key);
}

void GreenTimerMap::remove(const GreenTimer* timer)
{
    const auto indexIt = m_backIndex.constFind(timer);
    if (indexIt == m_backIndex.cend())
        return;
    const qint64 key = indexIt.value();
    // Several timers can share a due time, so the scan goes through the equal keys until it meets
    // this timer.
    for (auto it = m_schedule.find(key); it != m_schedule.end() && it.key() == key; ++it) {
        if (it.value() == timer) {
            m_schedule.erase(it);
            break;
        }
    }
    m_backIndex.erase(indexIt);
}

bool GreenTimerMap::contains(const GreenTimer* timer) const { return m_backIndex.contains(timer); }

bool GreenTimerMap::findKey(const GreenTimer* timer, qint64* key) const
{
    const auto it = m_backIndex.constFind(timer);
    if (it == m_backIndex.cend())
        return false;
    *key = it.value();
    return true;
}

QList<const GreenTimer*> GreenTimerMap::takeByKeyLessThan(qint64 limit)
{
    QList<const GreenTimer*> result;
    auto it = m_schedule.begin();
    // Keys ascend, so the first one at or above the limit ends the search.
    while (it != m_schedule.end() && it.key() < limit) {
        result.append(it.value());
        m_backIndex.remove(it.value());
        it = m_schedule.erase(it);
    }
    return result;
}

} // namespace green_timer_impl
