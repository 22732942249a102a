#pragma once

#include <QTemporaryFile>

#include <memory>

namespace http_server_core_impl {

/// Spools one part's data to a temporary file through a write buffer.
class HttpContentMultipartFormBodyPartTemporaryFile
{
public:
    static constexpr qint64 BufferSize = 524288;

    HttpContentMultipartFormBodyPartTemporaryFile();
    ~HttpContentMultipartFormBodyPartTemporaryFile();
    HttpContentMultipartFormBodyPartTemporaryFile(
        const HttpContentMultipartFormBodyPartTemporaryFile&)
        = delete;
    HttpContentMultipartFormBodyPartTemporaryFile& operator=(
        const HttpContentMultipartFormBodyPartTemporaryFile&)
        = delete;

    bool putChar(const char* c);
    bool flush();
    /// Hands over the file, open and at its end; null when there is none or it failed.
    QTemporaryFile* take();

private:
    QTemporaryFile* m_file;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_size = 0;
};

} // namespace http_server_core_impl
