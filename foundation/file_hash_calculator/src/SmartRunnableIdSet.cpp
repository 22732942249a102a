#include "foundation/file_hash_calculator/src/SmartRunnableIdSet.h"

#include <QMutexLocker>

SmartRunnableIdSet* SmartRunnableIdSet::global()
{
    static SmartRunnableIdSet instance;
    return &instance;
}

qint64 SmartRunnableIdSet::insertNextSmartRunnableId()
{
    QMutexLocker locker(&m_lock);
    const qint64 id = m_nextId++;
    m_liveIds.insert(id);
    return id;
}

bool SmartRunnableIdSet::contains(qint64 id) const
{
    QMutexLocker locker(&m_lock);
    return m_liveIds.contains(id);
}

void SmartRunnableIdSet::remove(qint64 id)
{
    QMutexLocker locker(&m_lock);
    m_liveIds.remove(id);
}
