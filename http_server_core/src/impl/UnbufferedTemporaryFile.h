#pragma once

#include <QTemporaryFile>

namespace http_server_core_impl {

/// A temporary file that always opens read-write and unbuffered: the writer buffers itself.
class UnbufferedTemporaryFile : public QTemporaryFile
{
public:
    using QTemporaryFile::QTemporaryFile;
    bool open(OpenMode mode) override;
};

} // namespace http_server_core_impl
