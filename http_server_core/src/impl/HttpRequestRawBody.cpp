#include "http_server_core/src/impl/HttpRequestRawBody.h"

namespace http_server_core_impl {

HttpRequestRawBody::HttpRequestRawBody(
    qint64 size, QObject* parent, std::unique_ptr<HttpBodyMemoryBudget::Share> share)
    : HttpRequestBody(parent)
    , m_expectedSize(size)
    , m_share(std::move(share))
{ }

HttpRequestRawBody::~HttpRequestRawBody() = default;

// Nothing is set aside before the first byte: a client that announces a body and sends
// nothing costs only its share of the budget. Then the whole size at once, which is what the
// budget counts, where growing by doubling could hold nearly twice as much.
void HttpRequestRawBody::append(const QByteArray& bytes)
{
    if (m_data.isEmpty() && m_expectedSize > 0) {
        m_data.reserve(m_expectedSize);
    }
    m_data.append(bytes);
}

bool HttpRequestRawBody::isReadyRead() const { return m_data.size() == m_expectedSize; }

QByteArray HttpRequestRawBody::data() const { return isReadyRead() ? m_data : QByteArray(); }

HttpMultipartPartDevice* HttpRequestRawBody::multipartDevice(int /*index*/) const
{
    return nullptr;
}

} // namespace http_server_core_impl
