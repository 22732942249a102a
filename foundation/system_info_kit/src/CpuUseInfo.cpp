/*
 * Builds a filled CPU sample: this constructor clears the null flag, even when all three shares
 * are 0.
 */
#include "foundation/system_info_kit/src/CpuUseInfo.h"

CpuUseInfo::CpuUseInfo(double systemCpuUseInPercents, double currentProcessCpuUseInPercents,
    double mainThreadCpuUseInPercents)
    : m_isNull(false)
    , m_systemCpuUseInPercents(systemCpuUseInPercents)
    , m_currentProcessCpuUseInPercents(currentProcessCpuUseInPercents)
    , m_mainThreadCpuUseInPercents(mainThreadCpuUseInPercents)
{ }
