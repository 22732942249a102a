#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartReader.h"

#include "http_server_core/src/impl/HttpContentHeadersReader.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartBuffer.h"

#include <QAbstractSocket>
#include <QStringList>

namespace http_server_core_impl {

HttpContentMultipartFormBodyPartReader::HttpContentMultipartFormBodyPartReader(
    const HttpContentMultipartFormBoundary& boundary, qint64* bytesLeft)
    : m_boundary(boundary)
    , m_bytesLeft(bytesLeft)
{
    reset();
}

void HttpContentMultipartFormBodyPartReader::reset()
{
    m_subReader.reset();
    m_headers = HttpHeaders();
    m_atEnd = false;
    m_isLast = false;
    m_readingData = false;
    m_subReader = std::make_unique<HttpContentHeadersReader>();
}

quint8 HttpContentMultipartFormBodyPartReader::read(QAbstractSocket* socket)
{
    if (!isReadable(socket)) {
        return Malformed;
    }
    if (m_atEnd) {
        return NoError;
    }
    const quint8 status = m_subReader->read(socket);
    if (status != NoError) {
        return status;
    }
    if (!m_subReader->atEnd()) {
        return NoError;
    }
    if (!m_readingData) {
        m_headers = static_cast<HttpContentHeadersReader*>(m_subReader.get())->headers();
        m_subReader
            = std::make_unique<HttpContentMultipartFormBodyPartBuffer>(m_boundary, m_bytesLeft);
        m_readingData = true;
        return read(socket);
    }
    m_atEnd = true;
    m_isLast = static_cast<HttpContentMultipartFormBodyPartBuffer*>(m_subReader.get())->isLast();
    return NoError;
}

HttpMultipartBodyPart HttpContentMultipartFormBodyPartReader::result()
{
    if (!m_atEnd || !m_readingData) {
        return HttpMultipartBodyPart();
    }
    QTemporaryFile* file
        = static_cast<HttpContentMultipartFormBodyPartBuffer*>(m_subReader.get())->take();
    if (!file || !file->isOpen()) {
        delete file;
        return HttpMultipartBodyPart();
    }
    m_subReader.reset();
    m_readingData = false;
    return HttpMultipartBodyPart(m_isLast, m_headers, httpHeadersParams(), file);
}

HttpRequestParams HttpContentMultipartFormBodyPartReader::httpHeadersParams() const
{
    HttpRequestParams params;
    const QStringList pieces = m_headers.contentDisposition().split(u';');
    for (const QString& piece : pieces) {
        const QStringList parts = piece.split(u'=');
        if (parts.size() != 2) {
            continue;
        }
        QString value = parts.at(1).trimmed();
        value.remove(u'"');
        params.append(HttpRequestParam(parts.at(0).trimmed(), value));
    }
    return params;
}

} // namespace http_server_core_impl
