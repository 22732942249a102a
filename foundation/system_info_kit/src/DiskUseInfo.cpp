/*
 * Builds a filled disk sample: this constructor clears the null flag, whatever the sizes are, so
 * zeros remain a valid reading.
 */
#include "foundation/system_info_kit/src/DiskUseInfo.h"

DiskUseInfo::DiskUseInfo(const QString& path, long long volumeTotalSpaceInBytes,
    long long volumeFreeSpaceInBytes, long long pathSpaceUseInBytes)
    : m_isNull(false)
    , m_path(path)
    , m_volumeTotalSpaceInBytes(volumeTotalSpaceInBytes)
    , m_volumeFreeSpaceInBytes(volumeFreeSpaceInBytes)
    , m_pathSpaceUseInBytes(pathSpaceUseInBytes)
{ }
