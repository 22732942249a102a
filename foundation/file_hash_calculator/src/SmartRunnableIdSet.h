#pragma once

#include <QMutex>
#include <QSet>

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
    mutable QMutex m_lock;
    QSet<qint64> m_liveIds;
    qint64 m_nextId = 0;
};
