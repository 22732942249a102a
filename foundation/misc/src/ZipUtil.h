#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

/// Unpacks a whole ZIP archive held in memory, without touching the disk.
class ZipUtil
{
public:
    ZipUtil() = delete;

    /// On success `*files` is replaced by entry path (backslashes turned into "/") to content,
    /// directories left out. On failure false is returned and `*files` is not touched.
    /// Stored and deflated entries are supported.
    static bool extractToMemory(const QByteArray& zipData, QMap<QString, QByteArray>* files);
};
