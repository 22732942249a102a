#pragma once

#include "http_server_core/src/impl/HttpContentAbstractReader.h"

namespace http_server_core_impl {

class HttpRequestStreamReader;

class HttpContentAbstractBodyReader : public HttpContentAbstractReader
{
public:
    /// Largest body of known size that a request may carry in memory, whatever the server's
    /// own bound.
    static constexpr qint64 MaxBodySize = 209715200;
    /// Read buffer of a connection once a multipart body streams through it.
    static constexpr qint64 MultipartReadBufferSize = 1048576;

    int type() const override { return Body; }
    /// Bytes of the body taken from the socket so far.
    virtual qint64 bytesRead() const { return 0; }

    /// The body reader for the request being read, with its body attached to the request;
    /// null when the request must be refused, with the reason in `refusal` (`Malformed`,
    /// `LimitExceeded` or `OverBudget`).
    static HttpContentAbstractBodyReader* createFrom(
        HttpRequestStreamReader* reader, quint8* refusal);
};

} // namespace http_server_core_impl
