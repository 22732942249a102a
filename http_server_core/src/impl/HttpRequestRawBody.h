#pragma once

#include "http_server_core/src/HttpRequestBody.h"

namespace http_server_core_impl {

/// A request body of a size announced by "Content-Length".
class HttpRequestRawBody : public HttpRequestBody
{
    Q_OBJECT
public:
    HttpRequestRawBody(qint64 size, QObject* parent);

    qint64 size() const { return m_data.size(); }
    qint64 expectedSize() const { return m_expectedSize; }
    /// Memory held for the data, for checking that nothing was set aside in advance.
    qint64 reservedBytes() const { return m_data.capacity(); }
    void append(const QByteArray& bytes) { m_data.append(bytes); }

    bool isReadyRead() const override;
    QByteArray data() const override;
    HttpMultipartPartDevice* multipartDevice(int index) const override;

private:
    QByteArray m_data;
    qint64 m_expectedSize;
};

} // namespace http_server_core_impl
