#pragma once

#include <QHash>
#include <QList>
#include <QMultiMap>

class GreenTimer;

namespace green_timer_impl {

/// The schedule of one thread's green timers: due times in ascending order (among equal due
/// times the entry inserted last stands first) with a back index from timer to due time.
/// It does not own the timers.
class GreenTimerMap
{
public:
    /// Replaces any entry of the timer by (key, timer), in front of entries with the same key.
    void reinsert(qint64 key, const GreenTimer* timer);
    void remove(const GreenTimer* timer);
    bool contains(const GreenTimer* timer) const;
    /// True with the due time stored through key; false with key untouched.
    bool findKey(const GreenTimer* timer, qint64* key) const;
    /// Removes and returns, in schedule order, every entry whose key is strictly below limit.
    QList<const GreenTimer*> takeByKeyLessThan(qint64 limit);

    qsizetype size() const { return m_backIndex.size(); }

private:
    QMultiMap<qint64, const GreenTimer*> m_schedule;
    QHash<const GreenTimer*, qint64> m_backIndex;
};

} // namespace green_timer_impl
