/*
 * Reads one multipart part in two stages that use the same sub-reader slot: first the header
 * block, then the data up to its delimiter. Once the part is complete, result hands out its
 * headers, disposition parameters and spooled file. A reset makes the object ready for another
 * part, while the boundary and the body's budget carry on.
 */
#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartReader.h"

#include "http_server_core/src/impl/HttpContentHeadersReader.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartBuffer.h"

#include <QAbstractSocket>
#include <QStringList>

namespace http_server_core_impl {

HttpContentMultipartFormBodyPartReader::HttpContentMultipartFormBodyPartReader(
    const HttpContentMultipartFormBoundary& boundary, HttpContentMultipartFormBodyBudget* budget)
    : m_boundary(boundary)
    , m_budget(budget)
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
        // m_readingData tells which type the slot holds, so the casts here, below and in result
        // rely on it changing together with the slot.
        const auto* headersReader = static_cast<HttpContentHeadersReader*>(m_subReader.get());
        // The headers reader takes its bytes without knowing the budget, so they are charged to
        // the declared length here, closing blank line included.
        if (!m_budget->consume(headersReader->bytesRead())) {
            return Malformed;
        }
        m_headers = headersReader->headers();
        m_subReader
            = std::make_unique<HttpContentMultipartFormBodyPartBuffer>(m_boundary, m_budget);
        m_readingData = true;
        // Data may already be buffered behind the headers, so it is read at once instead of
        // waiting for more to arrive. This recurses one level only, as m_readingData is now set.
        return read(socket);
    }
    m_atEnd = true;
    m_isLast = static_cast<HttpContentMultipartFormBodyPartBuffer*>(m_subReader.get())->isLast();
    return NoError;
}

HttpMultipartBodyPart HttpContentMultipartFormBodyPartReader::result()
{
    // Also covers a second call: the first one clears m_readingData, so an empty part is returned
    // instead of using the released sub-reader.
    if (!m_atEnd || !m_readingData) {
        return HttpMultipartBodyPart();
    }
    HttpMultipartSpooledFile* file
        = static_cast<HttpContentMultipartFormBodyPartBuffer*>(m_subReader.get())->take();
    if (!file) {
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
        // Pieces without exactly one '=' are passed over, such as the leading type. From
        // `form-data; name="a"; filename="b.txt"` come name with a and filename with b.txt,
        // unquoted.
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
