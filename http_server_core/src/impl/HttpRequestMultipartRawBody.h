/*
 * Declares the body object that the multipart reader fills part by part. That reader relies on it
 * for the boundary, the number of parts so far and whether the body is complete.
 */
#pragma once

#include "http_server_core/src/HttpRequestBody.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBoundary.h"
#include "http_server_core/src/impl/HttpMultipartBodyPart.h"

#include <QList>

namespace http_server_core_impl {

/// A multipart form body: its finished parts, each spooled to a temporary file.
class HttpRequestMultipartRawBody : public HttpRequestBody
{
    Q_OBJECT
public:
    HttpRequestMultipartRawBody(const HttpContentMultipartFormBoundary& boundary, QObject* parent);

    // Order matters: `isReadyRead` looks only at the newest part, so the one marked last has to be
    // appended last.
    void append(const HttpMultipartBodyPart& part) { m_parts.append(part); }
    int partCount() const { return m_parts.size(); }
    const HttpContentMultipartFormBoundary& boundary() const { return m_boundary; }

    bool isReadyRead() const override;
    QByteArray data() const override;
    HttpMultipartPartDevice* multipartDevice(int index) const override;

private:
    HttpContentMultipartFormBoundary m_boundary;
    QList<HttpMultipartBodyPart> m_parts;
};

} // namespace http_server_core_impl
