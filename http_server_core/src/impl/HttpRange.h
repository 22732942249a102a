#pragma once

#include <QString>

class HttpHeaders;

namespace http_server_core_impl {

/// The first byte position of an open-ended "Range" request ("bytes=N-"); null when the request
/// named no usable range.
class HttpRange
{
public:
    HttpRange() = default;
    explicit HttpRange(qint64 firstBytePos)
        : m_isNull(false)
        , m_firstBytePos(firstBytePos)
    { }

    bool isNull() const { return m_isNull; }
    qint64 firstBytePos() const { return m_firstBytePos; }

    /// The first "bytes=N-" in the text; anything after the dash is ignored.
    static HttpRange createFrom(QString const& text);
    /// Sets "Content-Range" and "Content-Length" for the rest of a body of `totalSize` bytes.
    void addToHttpHeaders(HttpHeaders* headers, qint64 totalSize) const;

private:
    bool m_isNull = true;
    qint64 m_firstBytePos = 0;
};

} // namespace http_server_core_impl
