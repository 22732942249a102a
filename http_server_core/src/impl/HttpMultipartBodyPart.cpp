/*
 * Builds a finished part, which is never null, and takes ownership of `file` through the shared
 * pointer.
 */
#include "http_server_core/src/impl/HttpMultipartBodyPart.h"

namespace http_server_core_impl {

HttpMultipartBodyPart::HttpMultipartBodyPart(bool last, const HttpHeaders& headers,
    const HttpRequestParams& params, HttpMultipartSpooledFile* file)
    : m_isNull(false)
    , m_isLast(last)
    , m_headers(headers)
    , m_params(params)
    , m_file(file)
{ }

} // namespace http_server_core_impl
