#pragma once

#include <QIODevice>
#include <QString>
#include <QtGlobal>

class QFile;
class QObject;
class QResource;

/// Whole-file reads and writes with every failure logged (critical), removal and a content
/// hash. Reentrant; callable from any thread.
class FileUtil
{
public:
    FileUtil() = delete;

    /// A new opened QFile owned by the caller (and `parent`); null, logged, on failure.
    static QFile* open(const QString& filePathName, QIODevice::OpenMode mode, QObject* parent);

    /// Creates or truncates the file and writes all bytes.
    static bool writeAll(const QString& filePathName, const QByteArray& data);
    /// A negative size takes the bytes up to the terminating zero byte.
    static bool writeAll(const QString& filePathName, const char* data, int size);
    static bool writeAll(const QString& filePathName, const QResource& resource);

    /// `*data` is left unchanged on failure.
    static bool readAll(const QString& filePathName, QByteArray* data);
    /// h = h * 31 + byte over the content, bytes signed, wrapping in 64 bits; the output is
    /// left unchanged on failure.
    static bool int64HashCode(const QString& filePathName, qint64* hashCode);

    /// Creates the directory and its missing parents owner-only (0700), whatever the umask; an
    /// existing directory is left as it is. False, not logged, when a part of the path is no
    /// directory or cannot be made.
    static bool makeOwnerOnlyPath(const QString& dirPath);

    /// False for an empty path.
    static bool remove(const QString& filePathName);
    /// Closes the file if open and removes it by name; the object is not deleted.
    static bool remove(QFile* file);

    /// Content URIs exist only on a mobile platform: always false here.
    static bool containsAndroidContentSchema(const QString& path);
    static QString toAndroidCompatibleUri(const QString& path);
    /// "r", "w", "wa", "wt", "rw" or "rwt"; a null text when neither reading nor writing.
    static QString openModeToAndroidMode(QIODevice::OpenMode mode);
};
