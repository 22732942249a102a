#pragma once

#include "http_server_core/src/impl/HttpContentAbstractBodyReader.h"

#include <QPointer>

namespace http_server_core_impl {

class HttpRequestRawBody;

/// Reads a body of known size; bytes to discard (a body sent with a method that takes none)
/// are consumed before the reader is at its end, so they never start the next request.
class HttpContentDefinedSizeBodyReader : public HttpContentAbstractBodyReader
{
public:
    explicit HttpContentDefinedSizeBodyReader(HttpRequestRawBody* body, qint64 bytesToDiscard = 0);

    quint8 read(QAbstractSocket* socket) override;
    bool atEnd() const override;
    qint64 bytesRead() const override;

private:
    QPointer<HttpRequestRawBody> m_body;
    qint64 m_bytesToDiscard;
    qint64 m_bytesDiscarded = 0;
};

} // namespace http_server_core_impl
