#include "foundation/file_hash_calculator/src/SmartRunnableIdSet.h"

SmartRunnableIdSet* SmartRunnableIdSet::global()
{
    // Never destroyed: the global thread pool, which may have been made before it, deletes its
    // last tasks (each leaving the registry) only while static objects are destroyed at exit.
    static SmartRunnableIdSet* const instance = new SmartRunnableIdSet();
    return instance;
}

qint64 SmartRunnableIdSet::insertNextSmartRunnableId()
{
    const std::lock_guard<std::mutex> locker(m_lock);
    const qint64 id = m_nextId++;
    m_liveIds.insert(id);
    return id;
}

bool SmartRunnableIdSet::contains(qint64 id) const
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return m_liveIds.contains(id);
}

void SmartRunnableIdSet::remove(qint64 id)
{
    const std::lock_guard<std::mutex> locker(m_lock);
    m_liveIds.remove(id);
}
