/*
 * Drives ZipArchiveReader: open() has to succeed before the entries are read, then each one that
 * is no directory is extracted into a local map, which is handed over after the last has passed.
 */
#include "foundation/misc/src/ZipUtil.h"

#include "foundation/misc/src/impl/ZipArchiveReader.h"

#include <QDebug>

bool ZipUtil::extractToMemory(const QByteArray& zipData, QMap<QString, QByteArray>* files)
{
    misc_impl::ZipArchiveReader reader(zipData);
    switch (reader.open()) {
    // Data that is no archive is logged for debugging only; a damaged archive is critical.
    case misc_impl::ZipArchiveReader::OpenResult::NotAnArchive:
        qDebug() << "Failed to open ZIP from memory";
        return false;
    case misc_impl::ZipArchiveReader::OpenResult::Corrupt:
        qCritical() << "Cannot open zip archive:" << reader.errorText();
        return false;
    case misc_impl::ZipArchiveReader::OpenResult::Opened:
        break;
    }

    QMap<QString, QByteArray> result;
    for (const misc_impl::ZipArchiveReader::Entry& entry : reader.entries()) {
        if (entry.isDirectory)
            continue;
        QByteArray content;
        // A broken entry fails the whole archive, so that callers never serve half of it.
        if (!reader.extract(entry, &content)) {
            qCritical() << "Cannot open zip archive:" << reader.errorText();
            return false;
        }
        // Names that differ only in the kind of slash end up as one key, and the later entry
        // replaces the earlier.
        QString key = QString::fromLocal8Bit(entry.name);
        key.replace(QLatin1Char('\\'), QLatin1Char('/'));
        result.insert(key, content);
    }
    *files = result;
    return true;
}
