#pragma once

#include <QString>

/// The machine's total and free memory and this process's resident memory, in bytes.
class RamInfo
{
public:
    RamInfo() = default;
    RamInfo(long long systemTotalRamInBytes, long long systemFreeRamInBytes,
        long long currentProcessRamUseInBytes);

    /// Reads the figures now, on the calling thread; null when /proc cannot be read.
    static RamInfo fetch();

    bool isNull() const { return m_isNull; }
    qint64 systemTotalRamInBytes() const { return m_systemTotalRamInBytes; }
    qint64 systemFreeRamInBytes() const { return m_systemFreeRamInBytes; }
    qint64 currentProcessRamUseInBytes() const { return m_currentProcessRamUseInBytes; }
    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_systemTotalRamInBytes = 0;
    qint64 m_systemFreeRamInBytes = 0;
    qint64 m_currentProcessRamUseInBytes = 0;
};
