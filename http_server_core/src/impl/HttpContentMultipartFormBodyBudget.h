#pragma once

#include <QtGlobal>

namespace http_server_core_impl {

/// What one multipart body may still take, shared by the readers of its parts.
struct HttpContentMultipartFormBodyBudget
{
    /// Data bytes its parts may still hold.
    qint64 dataBytesLeft = 0;
    /// Bytes of the declared "Content-Length" not yet read; negative when none was declared.
    qint64 lengthLeft = -1;

    /// False, and nothing taken, when `bytes` would run past the declared length: what follows
    /// it is not this body's, and a proxy in front of us would read it as the next request.
    bool consume(qint64 bytes)
    {
        if (lengthLeft < 0) {
            return true;
        }
        if (bytes > lengthLeft) {
            return false;
        }
        lengthLeft -= bytes;
        return true;
    }
    /// True when the body ended exactly where its declared length does (or none was declared).
    bool endsAtDeclaredLength() const { return lengthLeft <= 0; }
};

} // namespace http_server_core_impl
