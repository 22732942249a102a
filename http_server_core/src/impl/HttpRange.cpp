/*
 * Reads the start offset from a range request and writes the matching response headers for the
 * rest of the body.
 */
#include "http_server_core/src/impl/HttpRange.h"

#include "http_server_core/src/HttpHeaders.h"

#include <QRegularExpression>

namespace http_server_core_impl {

HttpRange HttpRange::createFrom(QString const& text)
{
    static QRegularExpression const expression(QStringLiteral("bytes=(\\d+)-"));
    QRegularExpressionMatch const match = expression.match(text);
    if (!match.hasMatch())
        return HttpRange();
    bool ok = false;
    // The pattern also accepts numbers too large for 64 bits; `ok` is then false and the range
    // null.
    qint64 const first = match.captured(1).toLongLong(&ok);
    if (!ok)
        return HttpRange();
    return HttpRange(first);
}

void HttpRange::addToHttpHeaders(HttpHeaders* headers, qint64 totalSize) const
{
    if (m_isNull)
        return;
    // Byte positions are inclusive: 1000 bytes from 200 on give `bytes 200-999/1000` and a length
    // of 800.
    headers->append(QStringLiteral("Content-Range"),
        QStringLiteral("bytes %1-%2/%3").arg(m_firstBytePos).arg(totalSize - 1).arg(totalSize));
    headers->append(QStringLiteral("Content-Length"), QString::number(totalSize - m_firstBytePos));
}

} // namespace http_server_core_impl
