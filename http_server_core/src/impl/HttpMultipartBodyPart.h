#pragma once

#include "http_server_core/src/HttpHeaders.h"
#include "http_server_core/src/HttpRequestParams.h"
#include "http_server_core/src/impl/HttpMultipartSpooledFile.h"

#include <QSharedPointer>

namespace http_server_core_impl {

/// One finished part of a multipart body. Its temporary file lives while any copy of the
/// part or any device made from it does.
class HttpMultipartBodyPart
{
public:
    HttpMultipartBodyPart() = default;
    HttpMultipartBodyPart(bool last, const HttpHeaders& headers, const HttpRequestParams& params,
        HttpMultipartSpooledFile* file);

    bool isNull() const { return m_isNull; }
    bool isLast() const { return m_isLast; }
    const HttpHeaders& headers() const { return m_headers; }
    const HttpRequestParams& params() const { return m_params; }
    const QSharedPointer<HttpMultipartSpooledFile>& file() const { return m_file; }

private:
    bool m_isNull = true;
    bool m_isLast = true;
    HttpHeaders m_headers;
    HttpRequestParams m_params;
    QSharedPointer<HttpMultipartSpooledFile> m_file;
};

} // namespace http_server_core_impl
