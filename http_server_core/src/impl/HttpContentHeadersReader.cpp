#include "http_server_core/src/impl/HttpContentHeadersReader.h"

#include <QAbstractSocket>

namespace http_server_core_impl {

namespace {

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
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(MaxLineLength + 2);
        if (line.size() <= 1) {
            return Malformed;
        }
        if (line.size() > MaxLineLength) {
            return LimitExceeded;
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
        const QByteArray name = content.left(colon);
        // "Content-Length : 5" or " Transfer-Encoding: x" may be read differently by a proxy
        // in front of us; such a request is refused rather than guessed at.
        if (holdsWhiteSpace(name)) {
            return Malformed;
        }
        QByteArray value = content.mid(colon + 1);
        if (!value.isEmpty()) {
            value.remove(0, 1);
        }
        m_headers.appendWithoutRewrite(QString::fromUtf8(name), QString::fromUtf8(value));
    }
    return lineOverflows(socket) ? LimitExceeded : NoError;
}

} // namespace http_server_core_impl
