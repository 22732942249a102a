#include "http_server_core/src/impl/HttpContentHeadersReader.h"

#include <QAbstractSocket>

namespace http_server_core_impl {

namespace {

bool isOptionalWhiteSpace(char c) { return c == ' ' || c == '\t'; }

bool holdsWhiteSpace(const QByteArray& name)
{
    for (const char c : name) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            return true;
        }
    }
    return false;
}

} // namespace

quint8 HttpContentHeadersReader::read(QAbstractSocket* socket)
{
    if (m_atEnd) {
        return NoError;
    }
    if (!isReadable(socket)) {
        return Malformed;
    }
    for (;;) {
        if (const quint8 status = m_line.take(socket); status != NoError || !m_line.isComplete()) {
            return status;
        }
        const QByteArray line = m_line.release();
        if (!endsInCrLf(line)) {
            return BadLineEnd;
        }
        m_total += line.size();
        if (m_total > MaxLineLength) {
            return LimitExceeded;
        }
        if (line == "\r\n") {
            m_atEnd = true;
            return NoError;
        }
        const QByteArray content = line.chopped(2);
        const qsizetype colon = content.indexOf(':');
        if (colon < 0) {
            return Malformed;
        }
        if (colon == 0) {
            return EmptyHeaderName;
        }
        const QByteArray name = content.left(colon);
        // "Content-Length : 5" or " Transfer-Encoding: x" may be read differently by a proxy
        // in front of us; such a request is refused rather than guessed at.
        if (holdsWhiteSpace(name)) {
            return Malformed;
        }
        // The white space around a value is optional on the wire, so it is none of the value:
        // "Content-Length:10" is 10 as it is to every proxy. What lies inside stays.
        qsizetype begin = colon + 1;
        qsizetype end = content.size();
        while (begin < end && isOptionalWhiteSpace(content.at(begin))) {
            ++begin;
        }
        while (end > begin && isOptionalWhiteSpace(content.at(end - 1))) {
            --end;
        }
        const QByteArray value = content.mid(begin, end - begin);
        m_headers.appendWithoutRewrite(QString::fromUtf8(name), QString::fromUtf8(value));
    }
}

} // namespace http_server_core_impl
