/*
 * Stores one set of server figures unchanged and renders it as labelled text. Both constructors
 * run through the one with sixteen parameters, which marks the sample as not null; the default
 * constructor then turns the flag back. Figures are neither checked for range nor compared with
 * each other, so their meaning rests on the order in which the caller passes them.
 */
#include "model/sessions_health/src/OrlimoServerHealth.h"

#include "foundation/prime/src/ToStringHelper.h"

namespace {

// Six significant digits, not six decimals: 12.3456789 gives 12.3457 and 50.0 gives 50. Very small
// values switch to exponent form, so 0.00001 gives 1e-05.
QString percentText(double value) { return QString::number(value, 'g', 6); }

} // namespace

OrlimoServerHealth::OrlimoServerHealth()
    : OrlimoServerHealth(0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0, 0.0, 0.0, 0, 0, 0, 0)
{
    // A delegating constructor cannot initialize members itself, so the flag is set here, after
    // the other constructor has made it false.
    m_isNull = true;
}

// Neighbouring parameters share a type, so two swapped arguments still compile and show up only as
// wrong figures. The sample is not null whatever the values are, even if all of them are 0.
OrlimoServerHealth::OrlimoServerHealth(qint64 serverUptimeInMillis,
    qint64 samplingTimestampInMillis, qint64 totalDiskSpaceInBytes, qint64 freeDiskSpaceInBytes,
    qint64 diskSpaceUsedByDatabaseInBytes, qint64 diskSpaceUsedByAttachmentsInBytes,
    qint64 totalRamInBytes, qint64 freeRamInBytes, qint64 ramUsedByCurrentProcessInBytes,
    double totalCpuUsageInPercents, double cpuUsageByCurrentProcessInPercents,
    double cpuUsageByMainThreadInPercents, qint32 tcpDataInputInBytesPerSecond,
    qint32 tcpDataOutputInBytesPerSecond, qint32 udpDataInputInBytesPerSecond,
    qint32 udpDataOutputInBytesPerSecond)
    : m_isNull(false)
    , m_serverUptimeInMillis(serverUptimeInMillis)
    , m_samplingTimestampInMillis(samplingTimestampInMillis)
    , m_totalDiskSpaceInBytes(totalDiskSpaceInBytes)
    , m_freeDiskSpaceInBytes(freeDiskSpaceInBytes)
    , m_diskSpaceUsedByDatabaseInBytes(diskSpaceUsedByDatabaseInBytes)
    , m_diskSpaceUsedByAttachmentsInBytes(diskSpaceUsedByAttachmentsInBytes)
    , m_totalRamInBytes(totalRamInBytes)
    , m_freeRamInBytes(freeRamInBytes)
    , m_ramUsedByCurrentProcessInBytes(ramUsedByCurrentProcessInBytes)
    , m_totalCpuUsageInPercents(totalCpuUsageInPercents)
    , m_cpuUsageByCurrentProcessInPercents(cpuUsageByCurrentProcessInPercents)
    , m_cpuUsageByMainThreadInPercents(cpuUsageByMainThreadInPercents)
    , m_tcpDataInputInBytesPerSecond(tcpDataInputInBytesPerSecond)
    , m_tcpDataOutputInBytesPerSecond(tcpDataOutputInBytesPerSecond)
    , m_udpDataInputInBytesPerSecond(udpDataInputInBytesPerSecond)
    , m_udpDataOutputInBytesPerSecond(udpDataOutputInBytesPerSecond)
{ }

QString OrlimoServerHealth::toString() const
{
    // Q_FUNC_INFO expands to the signature of the function it stands in, so this call has to stay
    // inside the member function; in a shared helper it would name that helper.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The flag is needed in the text because a null sample prints the same zeros as a real sample
    // of zeros.
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_serverUptimeInMillis"), m_serverUptimeInMillis);
    helper.append(QStringLiteral("m_samplingTimestampInMillis"), m_samplingTimestampInMillis);
    helper.append(QStringLiteral("m_totalDiskSpaceInBytes"), m_totalDiskSpaceInBytes);
    // Two samples that differ only in free disk space give the same text.
    helper.append(
        QStringLiteral("m_diskSpaceUsedByDatabaseInBytes"), m_diskSpaceUsedByDatabaseInBytes);
    helper.append(
        QStringLiteral("m_diskSpaceUsedByAttachmentsInBytes"), m_diskSpaceUsedByAttachmentsInBytes);
    helper.append(QStringLiteral("m_totalRamInBytes"), m_totalRamInBytes);
    helper.append(QStringLiteral("m_freeRamInBytes"), m_freeRamInBytes);
    helper.append(
        QStringLiteral("m_ramUsedByCurrentProcessInBytes"), m_ramUsedByCurrentProcessInBytes);
    helper.append(
        QStringLiteral("m_totalCpuUsageInPercents"), percentText(m_totalCpuUsageInPercents));
    helper.append(QStringLiteral("m_cpuUsageByCurrentProcessInPercents"),
        percentText(m_cpuUsageByCurrentProcessInPercents));
    helper.append(QStringLiteral("m_cpuUsageByMainThreadInPercents"),
        percentText(m_cpuUsageByMainThreadInPercents));
    helper.append(QStringLiteral("m_tcpDataInputInBytesPerSecond"), m_tcpDataInputInBytesPerSecond);
    helper.append(
        QStringLiteral("m_tcpDataOutputInBytesPerSecond"), m_tcpDataOutputInBytesPerSecond);
    helper.append(QStringLiteral("m_udpDataInputInBytesPerSecond"), m_udpDataInputInBytesPerSecond);
    helper.append(
        QStringLiteral("m_udpDataOutputInBytesPerSecond"), m_udpDataOutputInBytesPerSecond);
    return helper.toString();
}
