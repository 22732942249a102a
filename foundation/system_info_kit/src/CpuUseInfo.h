#pragma once

#include <QMetaType>

/// CPU use over the last sampling period: the machine's busy share, this process's share of
/// the busy time and the main thread's share of the process time, in percent.
class CpuUseInfo
{
public:
    CpuUseInfo() = default;
    CpuUseInfo(double systemCpuUseInPercents, double currentProcessCpuUseInPercents,
        double mainThreadCpuUseInPercents);

    bool isNull() const { return m_isNull; }
    double systemCpuUseInPercents() const { return m_systemCpuUseInPercents; }
    double currentProcessCpuUseInPercents() const { return m_currentProcessCpuUseInPercents; }
    double mainThreadCpuUseInPercents() const { return m_mainThreadCpuUseInPercents; }

private:
    bool m_isNull = true;
    double m_systemCpuUseInPercents = 0;
    double m_currentProcessCpuUseInPercents = 0;
    double m_mainThreadCpuUseInPercents = 0;
};

Q_DECLARE_METATYPE(CpuUseInfo)
