#pragma once

#include "http_server_core/src/HttpRequestBody.h"
#include "http_server_core/src/impl/HttpBodyMemoryBudget.h"

#include <memory>

namespace http_server_core_impl {

/// A request body of a size announced by "Content-Length".
class HttpRequestRawBody : public HttpRequestBody
{
    Q_OBJECT
public:
    /// `share`: the body's part of the memory budget, its whole size, given back with it.
    HttpRequestRawBody(
        qint64 size, QObject* parent, std::unique_ptr<HttpBodyMemoryBudget::Share> share = nullptr);
    ~HttpRequestRawBody() override;

    qint64 size() const { return m_data.size(); }
    qint64 expectedSize() const { return m_expectedSize; }
    /// Memory held for the data, for checking that nothing was set aside in advance.
    qint64 reservedBytes() const { return m_data.capacity(); }
    void append(const QByteArray& bytes);

    bool isReadyRead() const override;
    QByteArray data() const override;
    HttpMultipartPartDevice* multipartDevice(int index) const override;

private:
    QByteArray m_data;
    qint64 m_expectedSize;
    std::unique_ptr<HttpBodyMemoryBudget::Share> m_share;
};

} // namespace http_server_core_impl
