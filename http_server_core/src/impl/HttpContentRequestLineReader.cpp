/*
 * Collects the request line, over several calls if need be, and splits it into method, URI and
 * version. While the line is incomplete, `read` returns `NoError` and `atEnd` stays false.
 */
#include "http_server_core/src/impl/HttpContentRequestLineReader.h"

#include <QAbstractSocket>
#include <QList>

namespace http_server_core_impl {

quint8 HttpContentRequestLineReader::read(QAbstractSocket* socket)
{
    if (m_atEnd) {
        return NoError;
    }
    if (!isReadable(socket)) {
        return Malformed;
    }
    if (const quint8 status = m_line.take(socket); status != NoError || !m_line.isComplete()) {
        return status;
    }
    const QByteArray line = m_line.release();
    if (!endsInCrLf(line)) {
        return BadLineEnd;
    }
    if (line.size() < 3) {
        return Malformed;
    }
    // `split` keeps empty pieces, so a doubled space makes a fourth piece and the line is refused.
    const QList<QByteArray> pieces = line.chopped(2).split(' ');
    if (pieces.size() != 3) {
        return Malformed;
    }
    if (!HttpRequestMethod::fromName(QString::fromUtf8(pieces.at(0)), &m_method)) {
        return Malformed;
    }
    m_uri = QString::fromUtf8(pieces.at(1));
    m_version = QString::fromUtf8(pieces.at(2));
    m_atEnd = true;
    return NoError;
}

} // namespace http_server_core_impl
