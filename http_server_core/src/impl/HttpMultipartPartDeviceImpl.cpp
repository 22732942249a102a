#include "http_server_core/src/impl/HttpMultipartPartDeviceImpl.h"

namespace http_server_core_impl {

HttpMultipartPartDeviceImpl::HttpMultipartPartDeviceImpl(
    const HttpMultipartBodyPart& part, QObject* parent)
    : HttpMultipartPartDevice(part.file() ? part.file()->fileName() : QString(), parent)
    , m_isNull(part.isNull())
    , m_isLast(part.isLast())
    , m_headers(part.headers())
    , m_params(part.params())
    , m_file(part.file())
{ }

HttpMultipartPartDeviceImpl::~HttpMultipartPartDeviceImpl()
{
    // Closed before the share goes, so the file is never removed under an open handle of ours.
    close();
    m_file.reset();
}

} // namespace http_server_core_impl
