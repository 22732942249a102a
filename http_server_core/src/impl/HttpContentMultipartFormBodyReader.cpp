/*
 * Reads a multipart body in steps as bytes arrive: first the opening boundary line, then one part
 * after another, each appended to the body object when finished. Progress is kept in members, so a
 * `read` that runs out of bytes returns `NoError` and the next call resumes there. The end is not
 * tracked here but asked of the body, which is complete once its newest part is marked last.
 */
#include "http_server_core/src/impl/HttpContentMultipartFormBodyReader.h"

#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartReader.h"
#include "http_server_core/src/impl/HttpRequestMultipartRawBody.h"

#include <QAbstractSocket>

namespace http_server_core_impl {

namespace {

// Copied by the constructor, so `setLimits` does not change a reader that already exists.
int s_maxParts = HttpContentMultipartFormBodyReader::DefaultMaxParts;
qint64 s_maxTotalBytes = HttpContentMultipartFormBodyReader::DefaultMaxTotalBytes;

} // namespace

HttpContentMultipartFormBodyReader::HttpContentMultipartFormBodyReader(
    HttpRequestMultipartRawBody* body, qint64 declaredLength,
    std::unique_ptr<HttpBodyMemoryBudget::Share> share)
    : m_body(body)
    , m_budget { s_maxTotalBytes, declaredLength }
    , m_maxParts(s_maxParts)
    , m_declaredLength(declaredLength)
    , m_share(std::move(share))
{ }

HttpContentMultipartFormBodyReader::~HttpContentMultipartFormBodyReader() = default;

void HttpContentMultipartFormBodyReader::setLimits(int maxParts, qint64 maxTotalBytes)
{
    s_maxParts = maxParts;
    s_maxTotalBytes = maxTotalBytes;
}

int HttpContentMultipartFormBodyReader::maxParts() { return s_maxParts; }

qint64 HttpContentMultipartFormBodyReader::maxTotalBytes() { return s_maxTotalBytes; }

qint64 HttpContentMultipartFormBodyReader::bytesRead() const
{
    // With 1000 bytes declared and 400 left, 600 have been read. Without a declared length there
    // is nothing to subtract from.
    return m_declaredLength < 0 ? 0 : m_declaredLength - m_budget.lengthLeft;
}

// The guarded pointer turns null when the body is deleted, which counts as the end, so `read` then
// stops without touching it.
bool HttpContentMultipartFormBodyReader::atEnd() const { return !m_body || m_body->isReadyRead(); }

quint8 HttpContentMultipartFormBodyReader::read(QAbstractSocket* socket)
{
    if (!isReadable(socket)) {
        return Malformed;
    }
    if (atEnd()) {
        return NoError;
    }
    if (!m_partReader) {
        if (const quint8 status = m_openingLine.take(socket);
            status != NoError || !m_openingLine.isComplete()) {
            return status;
        }
        const QByteArray line = m_openingLine.release();
        // The match is exact, line end included, so any text ahead of the first boundary is
        // refused.
        if (line != m_body->boundary().openingLine() || !m_budget.consume(line.size())) {
            return Malformed;
        }
        m_partReader = std::make_unique<HttpContentMultipartFormBodyPartReader>(
            m_body->boundary(), &m_budget);
    }
    while (!atEnd() && socket->bytesAvailable() > 0) {
        const quint8 status = m_partReader->read(socket);
        if (status != NoError) {
            return status;
        }
        if (!m_partReader->atEnd()) {
            return NoError;
        }
        const HttpMultipartBodyPart part = m_partReader->result();
        if (part.isNull()) {
            return Malformed;
        }
        m_body->append(part);
        // With a bound of 64, a 64th part that is not the last ends the read, while a body of
        // exactly 64 parts passes.
        if (!part.isLast()) {
            // Refused as the part past the bound begins, before any of it reaches the disk.
            if (m_body->partCount() >= m_maxParts) {
                return LimitExceeded;
            }
            m_partReader->reset();
        }
    }
    return NoError;
}

} // namespace http_server_core_impl
