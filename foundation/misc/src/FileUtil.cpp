/*
 * Moves whole files between disk and memory. Both readers, readAll and int64HashCode, go through
 * readChunks, collect into a local and assign the output after the last chunk, so a failure
 * half-way leaves the caller's value alone. The writeAll forms all end in the one taking a byte
 * array, which gets its file from open().
 */
#include "foundation/misc/src/FileUtil.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QUrl>
#include <QVariant>

#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

// Hashing needs only this one buffer, however large the file is, whereas readAll also holds the
// whole content.
constexpr qint64 kReadBufferSize = 1024 * 1024;

// Opens the file for reading and hands every chunk to the consumer; false, logged, on failure.
bool readChunks(
    const QString& filePathName, const std::function<void(const char*, qint64)>& consumer)
{
    if (!QFile::exists(filePathName)) {
        qCritical() << "File does not exist:" << filePathName << ".";
        return false;
    }
    QFile file(filePathName);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical() << "Cannot open file:" << filePathName << ";" << file.errorString();
        return false;
    }
    // On the heap, because 1 MiB is a lot for a thread's stack.
    std::unique_ptr<char[]> buffer(new char[kReadBufferSize]);
    while (!file.atEnd()) {
        const qint64 count = file.read(buffer.get(), kReadBufferSize);
        if (count < 0) {
            qCritical() << "Cannot read file:" << filePathName << ";" << file.errorString();
            return false;
        }
        // Ends the loop when a read brings nothing although atEnd() was false, which could
        // otherwise repeat for ever. An empty file is a success without a single call of the
        // consumer: readAll then yields an empty array and int64HashCode 0.
        if (count == 0)
            break;
        consumer(buffer.get(), count);
    }
    return true;
}

} // namespace

QFile* FileUtil::open(const QString& filePathName, QIODevice::OpenMode mode, QObject* parent)
{
    auto* file = new QFile(filePathName, parent);
    // The schema test comes first, so a content URI would fail here without QFile trying to open
    // it as a path.
    if (containsAndroidContentSchema(filePathName) || !file->open(mode)) {
        qCritical() << "Failed to open File: " << filePathName << mode;
        delete file;
        return nullptr;
    }
    return file;
}

bool FileUtil::writeAll(const QString& filePathName, const QByteArray& data)
{
    // The null parent leaves the unique_ptr as the sole owner, which deletes the file on every
    // return.
    std::unique_ptr<QFile> file(
        open(filePathName, QIODevice::WriteOnly | QIODevice::Truncate, nullptr));
    if (!file)
        return false;
    const char* remaining = data.constData();
    qint64 remainingSize = data.size();
    // write() may take fewer bytes than offered, so the rest is offered again from where it
    // stopped. Empty data skips the loop and leaves an empty file.
    while (remainingSize > 0) {
        const qint64 written = file->write(remaining, remainingSize);
        // A write that makes no progress would loop for ever: count it as a failure.
        if (written <= 0) {
            qCritical() << "Error write to File:" << filePathName;
            return false;
        }
        remaining += written;
        remainingSize -= written;
    }
    file->close();
    return true;
}

bool FileUtil::writeAll(const QString& filePathName, const char* data, int size)
{
    return writeAll(filePathName, QByteArray(data, size));
}

bool FileUtil::writeAll(const QString& filePathName, const QResource& resource)
{
    // fromRawData wraps the resource's bytes without copying them; that holds because the resource
    // outlives this call.
    return writeAll(filePathName,
        QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
}

bool FileUtil::readAll(const QString& filePathName, QByteArray* data)
{
    QByteArray result;
    if (!readChunks(filePathName,
            [&result](const char* bytes, qint64 count) { result.append(bytes, count); }))
        return false;
    *data = result;
    return true;
}

bool FileUtil::int64HashCode(const QString& filePathName, qint64* hashCode)
{
    quint64 hash = 0; // unsigned, so that the wrap-around is defined
    // The hash is carried from chunk to chunk by reference, so the chunk borders do not affect it.
    // The bytes 97 and 98 give 97 * 31 + 98 = 3,105; a single byte 0xff counts as -1.
    const bool ok = readChunks(filePathName, [&hash](const char* bytes, qint64 count) {
        for (qint64 i = 0; i < count; ++i)
            hash = hash * 31 + quint64(qint64(static_cast<signed char>(bytes[i])));
    });
    if (!ok)
        return false;
    *hashCode = qint64(hash);
    return true;
}

bool FileUtil::makeOwnerOnlyPath(const QString& dirPath)
{
    if (dirPath.isEmpty())
        return false;
    const QFileInfo info(dirPath);
    if (info.isDir())
        return true;
    // Something other than a directory already has this name.
    if (info.exists())
        return false;
    const QString absolutePath = info.absoluteFilePath();
    const QString parent = info.absolutePath();
    // Climbs to the nearest existing directory first and creates on the way back: with only /a
    // present, /a/b/c makes /a/b and then /a/b/c. The root is its own parent, and the comparison
    // stops the climb there.
    if (parent != absolutePath && !makeOwnerOnlyPath(parent))
        return false;
    // The mode is given to mkdir itself: a directory made with the umask's mode and narrowed
    // afterwards would be open to others for a moment.
    return ::mkdir(QFile::encodeName(absolutePath).constData(), S_IRWXU) == 0 || errno == EEXIST;
}

bool FileUtil::remove(const QString& filePathName)
{
    if (filePathName.isEmpty())
        return false;
    return QFile::remove(filePathName);
}

bool FileUtil::remove(QFile* file)
{
    if (!file)
        return false;
    if (file->isOpen())
        file->close();
    // A file object without a name may carry it in this dynamic property instead. If that is unset
    // too, the name stays empty and remove() returns false.
    QString name = file->fileName();
    if (name.isEmpty())
        name = file->property("filePathNameProperty").toString();
    return remove(name);
}

bool FileUtil::containsAndroidContentSchema(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

QString FileUtil::toAndroidCompatibleUri(const QString& path)
{
    // Percent-encodes what a URI cannot hold as it is: "a b" becomes "a%20b".
    return QUrl(path, QUrl::TolerantMode)
        .toString(QUrl::EncodeSpaces | QUrl::EncodeUnicode | QUrl::EncodeReserved);
}

QString FileUtil::openModeToAndroidMode(QIODevice::OpenMode mode)
{
    const bool read = mode.testFlag(QIODevice::ReadOnly);
    const bool write = mode.testFlag(QIODevice::WriteOnly);
    const bool truncate = mode.testFlag(QIODevice::Truncate);
    const bool append = mode.testFlag(QIODevice::Append);
    // ReadWrite contains both bits, so it has to be tested before the single directions.
    if (read && write)
        return truncate ? QStringLiteral("rwt") : QStringLiteral("rw");
    if (write) {
        if (append)
            return QStringLiteral("wa");
        return truncate ? QStringLiteral("wt") : QStringLiteral("w");
    }
    if (read)
        return QStringLiteral("r");
    return QString();
}
