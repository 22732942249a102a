#pragma once

#include <QFileDevice>
#include <QString>
#include <QtGlobal>

namespace attachment_file_storage_impl {

/// The file layout of the attachments directory and the file operations that keep it tidy.
class AttachmentStorageUtil
{
public:
    /// Files and directories hold other people's attachments: owner only.
    static constexpr QFileDevice::Permissions kFilePermissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions kDirectoryPermissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

    /// attachmentsDir/h[0..1]/h[2..3]/h[4..39], h the hexadecimal SHA-1 of the id's 8
    /// little-endian bytes; the directory string is used unchanged.
    static QString attachmentFilePathName(qint64 attachmentId, const QString& attachmentsDir);
    /// Creates the directory and its missing parents, owner only; false for a relative path.
    static bool ensurePath(const QString& dirPath);
    /// Removes the file, then up to three enclosing directories that it leaves empty; true when
    /// nothing was there.
    static bool deleteFile(const QString& filePathName);
    /// The part of the path before its last "/".
    static QString directoryOf(const QString& filePathName);
};

} // namespace attachment_file_storage_impl
