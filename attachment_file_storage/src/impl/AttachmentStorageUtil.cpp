/*
 * Turns attachment ids into paths and creates or removes the directories those paths need. The two
 * directory levels taken from the hash spread the files out, with at most 256 names on each level.
 * ensurePath builds missing levels before a write, and deleteFile takes emptied ones away again,
 * so writers must call ensurePath each time.
 */
#include "attachment_file_storage/src/impl/AttachmentStorageUtil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

namespace attachment_file_storage_impl {

QString AttachmentStorageUtil::attachmentFilePathName(
    qint64 attachmentId, const QString& attachmentsDir)
{
    char idBytes[sizeof(qint64)];
    // The fixed byte order gives an id the same path on every platform: id 1 is hashed as 01
    // followed by seven zero bytes.
    qToLittleEndian<qint64>(attachmentId, idBytes);
    const QString h = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(idBytes, sizeof(idBytes)), QCryptographicHash::Sha1)
            .toHex());
    return attachmentsDir + QLatin1Char('/') + h.left(2) + QLatin1Char('/') + h.mid(2, 2)
        + QLatin1Char('/') + h.mid(4);
}

bool AttachmentStorageUtil::ensurePath(const QString& dirPath)
{
    if (QDir::isRelativePath(dirPath))
        return false;
    if (QFileInfo(dirPath).isDir())
        return true;
    // Level by level, so that every directory made here is owner only; mkpath would leave
    // them to the process's umask.
    QStringList missing;
    QString path = QDir::cleanPath(dirPath);
    // Climbs to the nearest existing directory. If only /a exists, /a/b/c gives the list /a/b,
    // /a/b/c, parents first. The root is its own parent, which ends the climb there.
    while (!QFileInfo::exists(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    QDir root;
    for (const QString& dir : std::as_const(missing)) {
        // A failed mkdir is accepted if the directory exists by now, for example because another
        // process made it.
        if (!root.mkdir(dir, kDirectoryPermissions) && !QFileInfo(dir).isDir())
            return false;
    }
    return QFileInfo(dirPath).isDir();
}

bool AttachmentStorageUtil::deleteFile(const QString& filePathName)
{
    const QFileInfo info(filePathName);
    // exists() follows links, so a link whose target is gone needs the second test to be removed
    // as well.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!QFile::remove(info.absoluteFilePath()))
        return false;
    QDir dir = info.absoluteDir();
    // For an attachment path the three levels are the two hash directories and the attachments
    // directory itself. Failing to remove one only ends the loop, since the file is already gone.
    for (int level = 0; level < 3; ++level) {
        if (!dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            break;
        const QString dirPath = dir.absolutePath();
        if (!dir.cdUp())
            break;
        if (!dir.rmdir(dirPath))
            break;
    }
    return true;
}

QString AttachmentStorageUtil::directoryOf(const QString& filePathName)
{
    return filePathName.left(filePathName.lastIndexOf(QLatin1Char('/')));
}

} // namespace attachment_file_storage_impl
