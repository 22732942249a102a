#pragma once

#include "http_server_core/src/impl/HttpContentAbstractReader.h"

namespace http_server_core_impl {

class HttpRequestStreamReader;

class HttpContentAbstractBodyReader : public HttpContentAbstractReader
{
public:
    /// Largest body of known size that a request may carry.
    static constexpr qint64 MaxBodySize = 209715200;
    /// Read buffer of a connection once a multipart body streams through it.
    static constexpr qint64 MultipartReadBufferSize = 1048576;

    int type() const override { return Body; }

    /// The body reader for the request being read, with its body attached to the request;
    /// null when the request must be refused, with the reason in `refusal` (`Malformed` or
    /// `LimitExceeded`).
    static HttpContentAbstractBodyReader* createFrom(
        HttpRequestStreamReader* reader, quint8* refusal);
};

} // namespace http_server_core_impl
