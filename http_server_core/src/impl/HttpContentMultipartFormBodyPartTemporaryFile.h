#pragma once

#include "http_server_core/src/impl/HttpMultipartSpooledFile.h"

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
    /// True once a write was refused because the shared budget of part files is spent.
    bool isOverBudget() const { return m_overBudget; }
    /// Hands over the file, complete and closed: a finished part holds no descriptor, and is
    /// reopened by name when it is read. Null when there is none or it failed.
    HttpMultipartSpooledFile* take();

private:
    QTemporaryFile* m_file;
    std::unique_ptr<HttpMultipartSpooledFile> m_spooled;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_size = 0;
    bool m_overBudget = false;
};

} // namespace http_server_core_impl
