/*
 * Builds the delimiters once, so readers only compare bytes. For the boundary `abc`, the close
 * delimiter is CRLF, `--abc--`, CRLF.
 */
#include "http_server_core/src/impl/HttpContentMultipartFormBoundary.h"

namespace http_server_core_impl {

HttpContentMultipartFormBoundary::HttpContentMultipartFormBoundary(const QByteArray& boundary)
    : m_boundary(boundary)
    , m_openingLine("--" + boundary + "\r\n")
    , m_delimiter("\r\n--" + boundary)
    , m_partDelimiter("\r\n--" + boundary + "\r\n")
    , m_closeDelimiter("\r\n--" + boundary + "--\r\n")
{ }

} // namespace http_server_core_impl
