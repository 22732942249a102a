/*
 * Declares a value that is filled once by a constructor and then read through const getters; with
 * no setters, a held sample changes only when another is assigned to it. A default-built sample is
 * null and reads 0 in every figure, so ask isNull() before taking a 0 as a measurement.
 */
#pragma once

#include <QString>
#include <QtGlobal>

/// One sample of the server's health: uptime, disk, memory, processor and network figures.
class OrlimoServerHealth
{
public:
    OrlimoServerHealth();
    OrlimoServerHealth(qint64 serverUptimeInMillis, qint64 samplingTimestampInMillis,
        qint64 totalDiskSpaceInBytes, qint64 freeDiskSpaceInBytes,
        qint64 diskSpaceUsedByDatabaseInBytes, qint64 diskSpaceUsedByAttachmentsInBytes,
        qint64 totalRamInBytes, qint64 freeRamInBytes, qint64 ramUsedByCurrentProcessInBytes,
        double totalCpuUsageInPercents, double cpuUsageByCurrentProcessInPercents,
        double cpuUsageByMainThreadInPercents, qint32 tcpDataInputInBytesPerSecond,
        qint32 tcpDataOutputInBytesPerSecond, qint32 udpDataInputInBytesPerSecond,
        qint32 udpDataOutputInBytesPerSecond);

    // The constructor used decides this, not the figures: sixteen zeros passed explicitly give a
    // sample that is not null.
    bool isNull() const { return m_isNull; }
    qint64 serverUptimeInMillis() const { return m_serverUptimeInMillis; }
    qint64 samplingTimestampInMillis() const { return m_samplingTimestampInMillis; }
    // Sizes are 64-bit because a qint32 ends at 2147483647 bytes, just under 2 GiB.
    qint64 totalDiskSpaceInBytes() const { return m_totalDiskSpaceInBytes; }
    qint64 freeDiskSpaceInBytes() const { return m_freeDiskSpaceInBytes; }
    qint64 diskSpaceUsedByDatabaseInBytes() const { return m_diskSpaceUsedByDatabaseInBytes; }
    qint64 diskSpaceUsedByAttachmentsInBytes() const { return m_diskSpaceUsedByAttachmentsInBytes; }
    qint64 totalRamInBytes() const { return m_totalRamInBytes; }
    qint64 freeRamInBytes() const { return m_freeRamInBytes; }
    qint64 ramUsedByCurrentProcessInBytes() const { return m_ramUsedByCurrentProcessInBytes; }
    // Returned as passed in, with no clamping to 0 to 100 and without the rounding that toString()
    // applies.
    double totalCpuUsageInPercents() const { return m_totalCpuUsageInPercents; }
    double cpuUsageByCurrentProcessInPercents() const
    {
        return m_cpuUsageByCurrentProcessInPercents;
    }
    double cpuUsageByMainThreadInPercents() const { return m_cpuUsageByMainThreadInPercents; }
    // The four rates are 32-bit, so a producer that counts in 64 bits must bring its value into
    // range before passing it.
    qint32 tcpDataInputInBytesPerSecond() const { return m_tcpDataInputInBytesPerSecond; }
    qint32 tcpDataOutputInBytesPerSecond() const { return m_tcpDataOutputInBytesPerSecond; }
    qint32 udpDataInputInBytesPerSecond() const { return m_udpDataInputInBytesPerSecond; }
    qint32 udpDataOutputInBytesPerSecond() const { return m_udpDataOutputInBytesPerSecond; }

    /// Leaves out the free disk space.
    QString toString() const;

private:
    // No member has a default here. A new one must be added to the long constructor's initializer
    // list, or it holds an indeterminate value.
    bool m_isNull;
    qint64 m_serverUptimeInMillis;
    qint64 m_samplingTimestampInMillis;
    qint64 m_totalDiskSpaceInBytes;
    qint64 m_freeDiskSpaceInBytes;
    qint64 m_diskSpaceUsedByDatabaseInBytes;
    qint64 m_diskSpaceUsedByAttachmentsInBytes;
    qint64 m_totalRamInBytes;
    qint64 m_freeRamInBytes;
    qint64 m_ramUsedByCurrentProcessInBytes;
    double m_totalCpuUsageInPercents;
    double m_cpuUsageByCurrentProcessInPercents;
    double m_cpuUsageByMainThreadInPercents;
    qint32 m_tcpDataInputInBytesPerSecond;
    qint32 m_tcpDataOutputInBytesPerSecond;
    qint32 m_udpDataInputInBytesPerSecond;
    qint32 m_udpDataOutputInBytesPerSecond;
};
