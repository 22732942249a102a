/*
 * Carries one disk sample as a plain value that can be copied between threads. A default-made
 * object is null, with an empty path and zero sizes.
 */
#pragma once

#include <QMetaType>
#include <QString>

/// The volume figures of a monitored path and the space the path itself uses.
class DiskUseInfo
{
public:
    DiskUseInfo() = default;
    DiskUseInfo(const QString& path, long long volumeTotalSpaceInBytes,
        long long volumeFreeSpaceInBytes, long long pathSpaceUseInBytes);

    bool isNull() const { return m_isNull; }
    const QString& path() const { return m_path; }
    qint64 volumeTotalSpaceInBytes() const { return m_volumeTotalSpaceInBytes; }
    qint64 volumeFreeSpaceInBytes() const { return m_volumeFreeSpaceInBytes; }
    qint64 pathSpaceUseInBytes() const { return m_pathSpaceUseInBytes; }

private:
    bool m_isNull = true;
    QString m_path;
    qint64 m_volumeTotalSpaceInBytes = 0;
    qint64 m_volumeFreeSpaceInBytes = 0;
    qint64 m_pathSpaceUseInBytes = 0;
};

// Together with qRegisterMetaType this lets a queued signal carry the value.
Q_DECLARE_METATYPE(DiskUseInfo)
