/*
 * Replaces whatever mode the caller passes, so that writes bypass Qt's own buffer.
 */
#include "http_server_core/src/impl/UnbufferedTemporaryFile.h"

namespace http_server_core_impl {

bool UnbufferedTemporaryFile::open(OpenMode /*mode*/)
{
    return QTemporaryFile::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

} // namespace http_server_core_impl
