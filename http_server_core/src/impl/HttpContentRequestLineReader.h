/*
 * Declares the reader for the first line of a request. Its method, URI and version are to be used
 * only after `atEnd` has turned true, since until then they need not come from the line.
 */
#pragma once

#include "http_server_core/src/HttpRequestMethod.h"
#include "http_server_core/src/impl/HttpContentAbstractReader.h"

#include <QString>

namespace http_server_core_impl {

class HttpContentRequestLineReader : public HttpContentAbstractReader
{
public:
    int type() const override { return RequestLine; }
    quint8 read(QAbstractSocket* socket) override;
    bool atEnd() const override { return m_atEnd; }

    HttpRequestMethod method() const { return m_method; }
    const QString& uri() const { return m_uri; }
    const QString& version() const { return m_version; }
    /// Whether bytes of the line arrived.
    bool isBegun() const { return !m_line.isEmpty(); }

private:
    LineBuffer m_line;
    // Does not go back to false, so the next request needs a new reader.
    bool m_atEnd = false;
    HttpRequestMethod m_method = HttpRequestMethod::Get;
    QString m_uri;
    QString m_version;
};

} // namespace http_server_core_impl
