#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <utility>

class QAbstractSocket;
class QIODevice;

namespace http_server_core_impl {

/// One stage of reading a request from a socket.
class HttpContentAbstractReader
{
public:
    enum Type { RequestLine = 0, Headers = 1, Body = 2 };
    /// `BadLineEnd`: a line of the head ended in anything but CR LF, or held a CR of its own,
    /// where a proxy in front of us may have cut it elsewhere; `EmptyHeaderName`: a header line
    /// began with its colon, which a proxy may join to the line before. Both are answered with
    /// 400 even before a request is readable.
    /// `OverBudget`: the memory of all bodies cannot hold this one; answered with 503.
    enum Status : quint8 {
        NoError = 0,
        Malformed = 1,
        LimitExceeded = 2,
        BadLineEnd = 3,
        OverBudget = 4,
        EmptyHeaderName = 5
    };

    /// Longest line (and header block) the server accepts, line end included.
    static constexpr qint64 MaxLineLength = 32768;

    virtual ~HttpContentAbstractReader() = default;
    virtual int type() const = 0;
    /// Consumes what it can; 0 when fine (done or waiting for bytes), otherwise a failure.
    virtual quint8 read(QAbstractSocket* socket) = 0;
    virtual bool atEnd() const = 0;

    static bool isReadable(QIODevice* device);
    /// Whether the line ends in CR LF and holds no other CR.
    static bool endsInCrLf(const QByteArray& line);

    /// The line being received, taken from the device as its bytes arrive: a line that comes a
    /// byte per segment is looked through once, not again from its start at every segment.
    class LineBuffer
    {
    public:
        /// Takes what the device holds up to the line's end: `LimitExceeded` once the line is
        /// longer than `MaxLineLength` (refused without waiting for its end), else `NoError`,
        /// whether or not the line is complete.
        quint8 take(QIODevice* device);
        bool isComplete() const { return m_bytes.endsWith('\n'); }
        bool isEmpty() const { return m_bytes.isEmpty(); }
        /// The complete line, line end included; the buffer is empty for the next one.
        QByteArray release() { return std::exchange(m_bytes, QByteArray()); }

    private:
        QByteArray m_bytes;
    };
};

} // namespace http_server_core_impl
