#include "http_server_core/src/impl/HttpRequestRawBody.h"

namespace http_server_core_impl {

HttpRequestRawBody::HttpRequestRawBody(
    qint64 size, QObject* parent, std::unique_ptr<HttpBodyMemoryBudget::Share> share)
    : HttpRequestBody(parent)
    , m_expectedSize(size)
    , m_share(std::move(share))
{ }

HttpRequestRawBody::~HttpRequestRawBody() = default;

// The announced size is only the client's word: nothing is set aside or counted for it. The
// memory grows with what arrived, by half each time, to no more than the announced size, and
// is what the budget counts; how the bytes were split into reads changes nothing of it.
bool HttpRequestRawBody::append(const QByteArray& bytes)
{
    const qint64 needed = m_data.size() + bytes.size();
    if (needed > m_data.capacity()) {
        qint64 capacity = MinGrowth;
        while (capacity < needed) {
            capacity += capacity / 2;
        }
        capacity = qMax(qMin(capacity, m_expectedSize), needed);
        if (m_share && !m_share->take(capacity - m_share->bytes())) {
            return false;
        }
        m_data.reserve(capacity);
    }
    m_data.append(bytes);
    return true;
}

bool HttpRequestRawBody::isReadyRead() const { return m_data.size() == m_expectedSize; }

QByteArray HttpRequestRawBody::data() const { return isReadyRead() ? m_data : QByteArray(); }

HttpMultipartPartDevice* HttpRequestRawBody::multipartDevice(int /*index*/) const
{
    return nullptr;
}

} // namespace http_server_core_impl
