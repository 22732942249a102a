#include "http_server_core/src/impl/HttpRequestRawBody.h"

namespace http_server_core_impl {

// Nothing is reserved up front: the announced size is the client's word, and a client that
// announces 200 MiB and sends nothing must not cost 200 MiB. The body grows as bytes arrive.
HttpRequestRawBody::HttpRequestRawBody(qint64 size, QObject* parent)
    : HttpRequestBody(parent)
    , m_expectedSize(size)
{ }

bool HttpRequestRawBody::isReadyRead() const { return m_data.size() == m_expectedSize; }

QByteArray HttpRequestRawBody::data() const { return isReadyRead() ? m_data : QByteArray(); }

HttpMultipartPartDevice* HttpRequestRawBody::multipartDevice(int /*index*/) const
{
    return nullptr;
}

} // namespace http_server_core_impl
