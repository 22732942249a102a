#include "foundation/file_hash_calculator/src/SmartRunnable.h"

#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/file_hash_calculator/src/SmartRunnableIdSet.h"

SmartRunnable::SmartRunnable()
    : m_id(SmartRunnableIdSet::global()->insertNextSmartRunnableId())
{
}

SmartRunnable::~SmartRunnable()
{
    SmartRunnableIdSet::global()->remove(m_id);
}

void SmartRunnable::requestInterruption(qint64 id)
{
    SmartRunnableIdSet::global()->remove(id);
}

bool SmartRunnable::isInterruptionRequested() const
{
    return !SmartRunnableIdSet::global()->contains(m_id);
}

void SmartRunnable::run()
{
    if (isInterruptionRequested())
        return;
    ExecutionMonitor::execute([this] { runMonitored(); });
}
