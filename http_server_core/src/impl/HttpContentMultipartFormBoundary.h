/*
 * Keeps the byte strings that multipart data is matched against, fixed at construction. The
 * getters return references, which are valid only as long as the object is.
 */
#pragma once

#include <QByteArray>

namespace http_server_core_impl {

/// The byte strings that one multipart boundary gives.
class HttpContentMultipartFormBoundary
{
public:
    explicit HttpContentMultipartFormBoundary(const QByteArray& boundary);

    const QByteArray& boundary() const { return m_boundary; }
    const QByteArray& openingLine() const { return m_openingLine; }
    const QByteArray& delimiter() const { return m_delimiter; }
    const QByteArray& partDelimiter() const { return m_partDelimiter; }
    const QByteArray& closeDelimiter() const { return m_closeDelimiter; }

private:
    QByteArray m_boundary;
    QByteArray m_openingLine;
    // The common start of the two delimiters below: what follows it tells whether another part
    // comes or the body ends.
    QByteArray m_delimiter;
    QByteArray m_partDelimiter;
    QByteArray m_closeDelimiter;
};

} // namespace http_server_core_impl
