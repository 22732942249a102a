#pragma once

#include "http_server_core/src/HttpHeaders.h"
#include "http_server_core/src/impl/HttpContentAbstractReader.h"

namespace http_server_core_impl {

/// Reads one header block: a request's or a multipart part's.
class HttpContentHeadersReader : public HttpContentAbstractReader
{
public:
    int type() const override { return Headers; }
    quint8 read(QAbstractSocket* socket) override;
    bool atEnd() const override { return m_atEnd; }

    const HttpHeaders& headers() const { return m_headers; }
    /// Bytes of the block taken from the socket so far, line ends included.
    qint64 bytesRead() const { return m_total; }

private:
    LineBuffer m_line;
    bool m_atEnd = false;
    qint64 m_total = 0;
    HttpHeaders m_headers;
};

} // namespace http_server_core_impl
