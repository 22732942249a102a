/*
 * Moves a body of announced size from the socket into the request's body object, or skips bytes
 * that are not wanted. A call to read takes what the socket has buffered and returns `NoError`
 * even if more is to come, so atEnd has to be asked separately. Discarding comes first; appending
 * starts only when nothing is left to discard.
 */
#include "http_server_core/src/impl/HttpContentDefinedSizeBodyReader.h"

#include "http_server_core/src/impl/HttpRequestRawBody.h"

#include <QAbstractSocket>

namespace http_server_core_impl {

HttpContentDefinedSizeBodyReader::HttpContentDefinedSizeBodyReader(
    HttpRequestRawBody* body, qint64 bytesToDiscard)
    : m_body(body)
    , m_bytesToDiscard(bytesToDiscard)
{ }

bool HttpContentDefinedSizeBodyReader::atEnd() const
{
    // The QPointer clears when the body object is deleted, so this also keeps the append loop in
    // read from using it.
    if (!m_body) {
        return true;
    }
    return m_bytesToDiscard == 0 && m_body->isReadyRead();
}

qint64 HttpContentDefinedSizeBodyReader::bytesRead() const
{
    return m_bytesDiscarded + (m_body ? m_body->size() : 0);
}

quint8 HttpContentDefinedSizeBodyReader::read(QAbstractSocket* socket)
{
    if (!isReadable(socket)) {
        return Malformed;
    }
    while (m_bytesToDiscard > 0 && socket->bytesAvailable() > 0) {
        // May drop less than asked: with 100 bytes to discard and 30 buffered, 70 remain for a
        // later call.
        const qint64 skipped = socket->skip(m_bytesToDiscard);
        if (skipped <= 0) {
            return Malformed;
        }
        m_bytesToDiscard -= skipped;
        m_bytesDiscarded += skipped;
    }
    while (!atEnd() && socket->bytesAvailable() > 0) {
        // Never more than what is buffered: a read sized by the announced length alone would
        // allocate that length up front.
        const qint64 wanted
            = qMin(m_body->expectedSize() - m_body->size(), socket->bytesAvailable());
        const QByteArray bytes = socket->read(wanted);
        if (bytes.isEmpty()) {
            break;
        }
        if (!m_body->append(bytes)) {
            return OverBudget;
        }
    }
    return NoError;
}

} // namespace http_server_core_impl
