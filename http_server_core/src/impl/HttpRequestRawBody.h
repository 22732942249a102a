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
    /// The memory a body holds at first, and what it grows by at least: a few reads' worth.
    static constexpr qint64 MinGrowth = 16384;

    /// `share`: the body's part of the memory budget, charged with the memory the body holds as
    /// its bytes arrive, and given back with it. Without one the body holds what it receives.
    HttpRequestRawBody(
        qint64 size, QObject* parent, std::unique_ptr<HttpBodyMemoryBudget::Share> share = nullptr);
    ~HttpRequestRawBody() override;

    qint64 size() const { return m_data.size(); }
    qint64 expectedSize() const { return m_expectedSize; }
    /// Memory held for the data, for checking that nothing was set aside in advance.
    qint64 reservedBytes() const { return m_data.capacity(); }
    /// False, and nothing appended, when the budget cannot hold the memory these bytes need.
    bool append(const QByteArray& bytes);

    bool isReadyRead() const override;
    QByteArray data() const override;
    HttpMultipartPartDevice* multipartDevice(int index) const override;

private:
    QByteArray m_data;
    qint64 m_expectedSize;
    std::unique_ptr<HttpBodyMemoryBudget::Share> m_share;
};

} // namespace http_server_core_impl
