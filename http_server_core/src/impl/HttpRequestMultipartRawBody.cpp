/*
 * Gives out parts only when the whole body has arrived. Each call of `multipartDevice` makes a new
 * device without a parent, which the caller owns and which keeps the part's file on disk.
 */
#include "http_server_core/src/impl/HttpRequestMultipartRawBody.h"

#include "http_server_core/src/impl/HttpMultipartPartDeviceImpl.h"

namespace http_server_core_impl {

HttpRequestMultipartRawBody::HttpRequestMultipartRawBody(
    const HttpContentMultipartFormBoundary& boundary, QObject* parent)
    : HttpRequestBody(parent)
    , m_boundary(boundary)
{ }

bool HttpRequestMultipartRawBody::isReadyRead() const
{
    return !m_parts.isEmpty() && m_parts.last().isLast();
}

// Empty even for a complete body, as the content lies in the part files.
QByteArray HttpRequestMultipartRawBody::data() const { return QByteArray(); }

HttpMultipartPartDevice* HttpRequestMultipartRawBody::multipartDevice(int index) const
{
    if (!isReadyRead() || index < 0 || index >= m_parts.size()) {
        return nullptr;
    }
    return new HttpMultipartPartDeviceImpl(m_parts.at(index), nullptr);
}

} // namespace http_server_core_impl
