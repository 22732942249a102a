/*
 * Builds a health record from disk, CPU and memory readings and keeps the latest one, so that
 * frequent requests share a sample. Uptime and the age of the sample are both measured with one
 * replaceable clock.
 */
#include "server/src/OrlimoServerHealthProbe.h"

#include "engine/src/Engine.h"
#include "foundation/system_info_kit/src/CpuUseInfoMonitor.h"
#include "foundation/system_info_kit/src/DiskUseInfoMonitor.h"
#include "foundation/system_info_kit/src/RamInfo.h"

#include <QDateTime>

OrlimoServerHealthProbe::OrlimoServerHealthProbe(
    Engine* engine, const QString& attachmentsDirPath, QObject* parent)
    : QObject(parent)
    , m_startUtcMillis(QDateTime::currentMSecsSinceEpoch())
    , m_cpuUseInfoMonitor(CpuUseInfoMonitor::createInstance(this))
    , m_databaseDiskUseInfoMonitor(
          DiskUseInfoMonitor::createInstance(engine->databaseFilePathName(), this))
    , m_attachmentsDiskUseInfoMonitor(DiskUseInfoMonitor::createInstance(attachmentsDirPath, this))
{ }

OrlimoServerHealthProbe::~OrlimoServerHealthProbe() = default;

OrlimoServerHealth OrlimoServerHealthProbe::chatServerHealth()
{
    const qint64 nowUtcMillis = now();
    // The comparison is strict: after a sample at 5,000, a request at 6,000 still gets the kept
    // record and one at 6,001 takes a new sample. The initial 0 makes the first request sample
    // under the system clock.
    if (m_lastSamplingUtcMillis + SamplingIntervalMillis < nowUtcMillis) {
        m_lastSamplingUtcMillis = nowUtcMillis;
        m_health = createChatServerHealth();
    }
    return m_health;
}

OrlimoServerHealth OrlimoServerHealthProbe::createChatServerHealth() const
{
    const qint64 nowUtcMillis = now();
    const DiskUseInfo& database = m_databaseDiskUseInfoMonitor->info();
    const DiskUseInfo& attachments = m_attachmentsDiskUseInfoMonitor->info();
    const CpuUseInfo& cpu = m_cpuUseInfoMonitor->info();
    const RamInfo ram = RamInfo::fetch();
    // The volume's total and free space come from the database's monitor alone; the attachments'
    // monitor adds only the space its own path uses.
    return OrlimoServerHealth(nowUtcMillis - m_startUtcMillis, nowUtcMillis,
        database.volumeTotalSpaceInBytes(), database.volumeFreeSpaceInBytes(),
        database.pathSpaceUseInBytes(), attachments.pathSpaceUseInBytes(),
        ram.systemTotalRamInBytes(), ram.systemFreeRamInBytes(), ram.currentProcessRamUseInBytes(),
        cpu.systemCpuUseInPercents(), cpu.currentProcessCpuUseInPercents(),
        cpu.mainThreadCpuUseInPercents(), 0, 0, 0, 0);
}

void OrlimoServerHealthProbe::setClockForTesting(const std::function<qint64()>& clock)
{
    m_clock = clock;
    // The start moves to the new clock too; otherwise uptime would be the difference between two
    // unrelated clocks.
    m_startUtcMillis = now();
}

qint64 OrlimoServerHealthProbe::now() const
{
    // An empty function, as it is until a test sets one, selects the system clock.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}
