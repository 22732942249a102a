/*
 * Ties a pool task's life to an id in the global registry: construction inserts it, and either a
 * cancel or the destructor removes it. A missing id therefore means stop, and a cancel needs no
 * pointer to a task the pool may have deleted.
 */
#include "foundation/file_hash_calculator/src/SmartRunnable.h"

#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/file_hash_calculator/src/SmartRunnableIdSet.h"
#include "foundation/prime/src/ThreadSanitizer.h"

#include <QThreadPool>

SmartRunnable::SmartRunnable()
    : m_id(SmartRunnableIdSet::global()->insertNextSmartRunnableId())
{ }

SmartRunnable::~SmartRunnable() { SmartRunnableIdSet::global()->remove(m_id); }

void SmartRunnable::start(SmartRunnable* task, int priority)
{
    ThreadSanitizer::release(task);
    QThreadPool::globalInstance()->start(task, priority);
}

void SmartRunnable::requestInterruption(qint64 id) { SmartRunnableIdSet::global()->remove(id); }

bool SmartRunnable::isInterruptionRequested() const
{
    return !SmartRunnableIdSet::global()->contains(m_id);
}

void SmartRunnable::run()
{
    // Everything the starting thread did before start(), the task's construction included.
    ThreadSanitizer::acquire(this);
    // A task cancelled while still queued ends here without entering its body.
    if (isInterruptionRequested())
        return;
    ExecutionMonitor::execute([this] { runMonitored(); });
}
