/*
 * Declares the reader that a multipart body reader builds once and uses for one part after
 * another. `read` is called until `atEnd` turns true, `result` then gives the finished part, and
 * `reset` has to come before the next part is read.
 */
#pragma once

#include "http_server_core/src/HttpHeaders.h"
#include "http_server_core/src/HttpRequestParams.h"
#include "http_server_core/src/impl/HttpContentAbstractBodyReader.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBodyBudget.h"
#include "http_server_core/src/impl/HttpContentMultipartFormBoundary.h"
#include "http_server_core/src/impl/HttpMultipartBodyPart.h"

#include <memory>

namespace http_server_core_impl {

/// Reads one part of a multipart body: its header block, then its data.
class HttpContentMultipartFormBodyPartReader : public HttpContentAbstractBodyReader
{
public:
    HttpContentMultipartFormBodyPartReader(const HttpContentMultipartFormBoundary& boundary,
        HttpContentMultipartFormBodyBudget* budget);

    quint8 read(QAbstractSocket* socket) override;
    bool atEnd() const override { return m_atEnd; }
    void reset();
    HttpMultipartBodyPart result();
    HttpRequestParams httpHeadersParams() const;

private:
    HttpContentMultipartFormBoundary m_boundary;
    // Borrowed, not owned: it points at the counter inside the body reader, so what is consumed
    // through it also shows in that reader's `bytesRead`.
    HttpContentMultipartFormBodyBudget* m_budget;
    HttpHeaders m_headers;
    bool m_atEnd = false;
    bool m_isLast = false;
    bool m_readingData = false;
    std::unique_ptr<HttpContentAbstractReader> m_subReader;
};

} // namespace http_server_core_impl
