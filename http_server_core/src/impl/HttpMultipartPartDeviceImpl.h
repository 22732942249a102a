#pragma once

#include "http_server_core/src/HttpMultipartPartDevice.h"
#include "http_server_core/src/impl/HttpMultipartBodyPart.h"

namespace http_server_core_impl {

/// A second file object on a part's temporary file; its share keeps the file on disk.
class HttpMultipartPartDeviceImpl : public HttpMultipartPartDevice
{
public:
    HttpMultipartPartDeviceImpl(const HttpMultipartBodyPart& part, QObject* parent);
    ~HttpMultipartPartDeviceImpl() override;

    HttpHeaders headers() const override { return m_headers; }
    HttpRequestParams params() const override { return m_params; }
    bool isNullPart() const { return m_isNull; }
    bool isLastPart() const { return m_isLast; }

private:
    bool m_isNull;
    bool m_isLast;
    HttpHeaders m_headers;
    HttpRequestParams m_params;
    QSharedPointer<HttpMultipartSpooledFile> m_file;
};

} // namespace http_server_core_impl
