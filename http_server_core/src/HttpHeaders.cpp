/*
 * Keeps header fields in insertion order and converts them to and from the CRLF-separated wire
 * text. Lookups scan the list from the front, so the first match wins, and the typed getters build
 * on headerValue(). Nothing is checked on insertion: hasUnsafeHeader() has to be asked before
 * toByteArray() output goes on the wire.
 */
#include "http_server_core/src/HttpHeaders.h"

#include <QDebug>
#include <QStringList>

namespace {

// Every lookup and removal goes through this comparison, which keeps them agreed on which names
// are equal.
bool sameName(const QString& a, const QString& b) { return a.toLower() == b.toLower(); }

} // namespace

bool HttpHeaders::contains(const QString& name) const
{
    for (const HttpHeader& header : m_headers) {
        if (sameName(header.name(), name)) {
            return true;
        }
    }
    return false;
}

QString HttpHeaders::headerValue(const QString& name) const
{
    for (const HttpHeader& header : m_headers) {
        if (sameName(header.name(), name)) {
            return header.value();
        }
    }
    return QString();
}

int HttpHeaders::count(const QString& name) const
{
    int result = 0;
    for (const HttpHeader& header : m_headers) {
        if (sameName(header.name(), name)) {
            ++result;
        }
    }
    return result;
}

qint64 HttpHeaders::contentLength() const
{
    const QString value = headerValue(QStringLiteral("Content-Length"));
    if (value.isEmpty()) {
        // An absent header and an empty one look the same here, as headerValue() yields empty text
        // for both.
        return -1;
    }
    bool ok = false;
    const qint64 length = value.toLongLong(&ok);
    return ok ? length : -1;
}

QString HttpHeaders::contentType() const { return headerValue(QStringLiteral("Content-Type")); }

QString HttpHeaders::contentDisposition() const
{
    return headerValue(QStringLiteral("Content-Disposition"));
}

QString HttpHeaders::cookie() const { return headerValue(QStringLiteral("Cookie")); }

QString HttpHeaders::connection() const { return headerValue(QStringLiteral("Connection")); }

QByteArray HttpHeaders::multipartBoundary() const
{
    const QString type = contentType();
    if (type.isEmpty()
        || !type.startsWith(QStringLiteral("multipart/form-data;"), Qt::CaseInsensitive)) {
        return QByteArray();
    }
    // Everything after the first equals sign is the boundary: "multipart/form-data; boundary=abc"
    // gives "abc".
    const qsizetype equals = type.indexOf(u'=');
    if (equals < 0) {
        return QByteArray();
    }
    QByteArray boundary = type.mid(equals + 1).toLatin1();
    // isMultipart() tests for null, so a type ending in "boundary=" must give an empty but
    // non-null array.
    if (boundary.isNull()) {
        // An empty boundary is still a boundary.
        boundary = QByteArray("");
    }
    return boundary;
}

bool HttpHeaders::isMultipart() const { return !multipartBoundary().isNull(); }

// Adds the header as it is and keeps earlier ones with the same name, unlike the overload below.
void HttpHeaders::append(const HttpHeader& header) { m_headers.append(header); }

void HttpHeaders::append(const QString& name, const QString& value)
{
    remove(name);
    m_headers.append(HttpHeader(name, value));
}

// For names that may occur several times, such as Set-Cookie, where each cookie needs a line of
// its own.
void HttpHeaders::appendWithoutRewrite(const QString& name, const QString& value)
{
    m_headers.append(HttpHeader(name, value));
}

void HttpHeaders::remove(const QString& name)
{
    m_headers.removeIf([&name](const HttpHeader& header) { return sameName(header.name(), name); });
}

bool HttpHeaders::hasUnsafeHeader() const
{
    for (const HttpHeader& header : m_headers) {
        if (header.isUnsafeForWire()) {
            return true;
        }
    }
    return false;
}

// Each field ends in CRLF, but the blank line that closes a header block is not included.
QByteArray HttpHeaders::toByteArray() const
{
    QByteArray result;
    for (const HttpHeader& header : m_headers) {
        result += header.name().toUtf8();
        result += ": ";
        result += header.value().toUtf8();
        result += "\r\n";
    }
    return result;
}

HttpHeaders HttpHeaders::fromByteArray(const QByteArray& bytes)
{
    HttpHeaders result;
    // Skipping empty parts also drops the blank line that ends a header block.
    const QStringList lines
        = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) {
            qCritical() << "Wrong http header line:" << line;
            continue;
        }
        // Cuts at the first colon only, so "Host: a:80" keeps "a:80" as its value. This append()
        // replaces same-named fields, so "A: 1", "B: 2", "A: 3" ends up as B: 2, A: 3.
        result.append(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return result;
}

QString HttpHeaders::toString() const
{
    QStringList texts;
    texts.reserve(m_headers.size());
    for (const HttpHeader& header : m_headers) {
        texts.append(header.toString());
    }
    return QStringLiteral("HttpHeaders[") + texts.join(QStringLiteral(", ")) + QStringLiteral("]");
}
