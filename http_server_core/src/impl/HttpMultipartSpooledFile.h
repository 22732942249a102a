#pragma once

#include <QString>

namespace http_server_core_impl {

/// A part's data on disk, written and closed, so that a finished part holds no descriptor: the
/// file, once named, stays while this object lives and is removed with it. Its bytes count
/// against one budget shared by every part file of the process, from `reserve` until the
/// object goes, also while the part is still being written.
class HttpMultipartSpooledFile
{
public:
    HttpMultipartSpooledFile() = default;
    ~HttpMultipartSpooledFile();
    HttpMultipartSpooledFile(const HttpMultipartSpooledFile&) = delete;
    HttpMultipartSpooledFile& operator=(const HttpMultipartSpooledFile&) = delete;

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    /// Takes `bytes` from the shared budget for this file; false, and nothing taken, when the
    /// budget cannot hold them. Any thread.
    bool reserve(qint64 bytes);

    static void setBytesLimit(qint64 limit);
    static qint64 bytesLimit();
    static qint64 bytesInUse();

private:
    QString m_fileName;
    qint64 m_reserved = 0;
};

} // namespace http_server_core_impl
