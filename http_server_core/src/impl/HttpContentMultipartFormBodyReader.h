#pragma once

#include "http_server_core/src/impl/HttpContentAbstractBodyReader.h"

#include <QPointer>

#include <memory>

namespace http_server_core_impl {

class HttpContentMultipartFormBodyPartReader;
class HttpRequestMultipartRawBody;

/// Reads a multipart form body straight from the socket, part by part.
class HttpContentMultipartFormBodyReader : public HttpContentAbstractBodyReader
{
public:
    static constexpr int DefaultMaxParts = 1024;
    static constexpr qint64 DefaultMaxTotalBytes = Q_INT64_C(4294967296);

    explicit HttpContentMultipartFormBodyReader(HttpRequestMultipartRawBody* body);
    ~HttpContentMultipartFormBodyReader() override;

    quint8 read(QAbstractSocket* socket) override;
    bool atEnd() const override;

    /// Bounds of one multipart body: the number of parts and the sum of their data bytes.
    /// They hold for every body read after the call, on any connection.
    static void setLimits(int maxParts, qint64 maxTotalBytes);
    static int maxParts();
    static qint64 maxTotalBytes();

private:
    QPointer<HttpRequestMultipartRawBody> m_body;
    std::unique_ptr<HttpContentMultipartFormBodyPartReader> m_partReader;
    qint64 m_bytesLeft;
    int m_maxParts;
};

} // namespace http_server_core_impl
