#pragma once

#include <QtGlobal>

class QAbstractSocket;
class QIODevice;

namespace http_server_core_impl {

/// One stage of reading a request from a socket.
class HttpContentAbstractReader
{
public:
    enum Type { RequestLine = 0, Headers = 1, Body = 2 };
    /// `BadLineEnd`: a line of the head ended in anything but CR LF, where a proxy in front of
    /// us may have cut it elsewhere; answered with 400 even before a request is readable.
    /// `OverBudget`: the memory of all bodies cannot hold this one; answered with 503.
    enum Status : quint8 {
        NoError = 0,
        Malformed = 1,
        LimitExceeded = 2,
        BadLineEnd = 3,
        OverBudget = 4
    };

    /// Longest line (and header block) the server accepts, line end included.
    static constexpr qint64 MaxLineLength = 32768;

    virtual ~HttpContentAbstractReader() = default;
    virtual int type() const = 0;
    /// Consumes what it can; 0 when fine (done or waiting for bytes), otherwise a failure.
    virtual quint8 read(QAbstractSocket* socket) = 0;
    virtual bool atEnd() const = 0;

    static bool isReadable(QIODevice* device);
    static bool endsInCrLf(const QByteArray& line);
    /// True when no complete line is buffered although more than a line's worth of bytes is:
    /// such a line can only end past the limit, so it is refused without waiting for its end.
    static bool lineOverflows(QIODevice* device);
};

} // namespace http_server_core_impl
