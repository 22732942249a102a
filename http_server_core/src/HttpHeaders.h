#pragma once

#include "http_server_core/src/HttpHeader.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// The ordered header list of one request, response or multipart part. Names are matched
/// case-insensitively, values are never altered.
class HttpHeaders
{
public:
    const QList<HttpHeader>& all() const { return m_headers; }

    bool contains(const QString& name) const;
    /// Value of the first header with that name; a null string when there is none.
    QString headerValue(const QString& name) const;
    /// Number of headers with that name.
    int count(const QString& name) const;

    /// "Content-Length" as a number; -1 when it is absent, empty or not a number.
    qint64 contentLength() const;
    QString contentType() const;
    QString contentDisposition() const;
    QString cookie() const;
    QString connection() const;
    /// The boundary of a multipart form body, or a null byte array.
    QByteArray multipartBoundary() const;
    bool isMultipart() const;

    void append(const HttpHeader& header);
    /// Replaces every same-named header with this one, added at the end.
    void append(const QString& name, const QString& value);
    void appendWithoutRewrite(const QString& name, const QString& value);
    void remove(const QString& name);

    /// True when some header could not be written without breaking the header block.
    bool hasUnsafeHeader() const;

    QByteArray toByteArray() const;
    static HttpHeaders fromByteArray(const QByteArray& bytes);

    QString toString() const;

private:
    QList<HttpHeader> m_headers;
};
