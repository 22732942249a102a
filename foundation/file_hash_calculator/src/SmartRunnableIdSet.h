#pragma once

#include <QSet>

#include <mutex>

/// The process-wide registry of live thread-pool task ids: ids of tasks that exist and have
/// not been asked to stop. Ids start at 0 and are never reused. Thread-safe.
class SmartRunnableIdSet
{
public:
    static SmartRunnableIdSet* global();

    qint64 insertNextSmartRunnableId();
    bool contains(qint64 id) const;
    void remove(qint64 id);

private:
    // pthread-based rather than a Qt mutex, so that ThreadSanitizer sees what it orders.
    mutable std::mutex m_lock;
    QSet<qint64> m_liveIds;
    qint64 m_nextId = 0;
};
