#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>

class HttpRequest;
class QTcpSocket;

namespace http_server_core_impl {

class HttpContentAbstractReader;
class HttpRequestImpl;

/// Turns the bytes of one connection into requests, one after the other. Malformed,
/// oversized or ambiguous input discards what is buffered and reports `error()`; the
/// connection handler then closes the connection.
class HttpRequestStreamReader : public QObject
{
    Q_OBJECT
public:
    HttpRequestStreamReader(QTcpSocket* socket, QObject* parent);
    ~HttpRequestStreamReader() override;

    /// Read buffer of a paused connection: it holds a whole header line, so a body read while
    /// paused never stalls on one, and past it the kernel's window makes the peer wait.
    static constexpr qint64 PausedReadBufferSize = 65536;

    /// Where the connection stands, for its deadlines. `Waiting`: no byte of a next request
    /// yet, or the reader paused before one; `Head`: a request line or header block begun;
    /// `Body`: a body being read.
    enum class Stage { Waiting, Head, Body };

    QTcpSocket* socket() const { return m_socket; }
    HttpRequestImpl* currentRequest() const;

    /// Paused, no further request is begun and the socket's read buffer is bounded; a request
    /// already begun is read to its end. Unpaused, reading goes on where it stopped.
    void setPaused(bool paused);
    /// No further request is read; what arrives is dropped unread.
    void stop();
    /// The answer that the last failure deserves: 400 or 413 when a request's body was refused
    /// (its framing, or a bound of the server), 0 when the request's head was not even readable.
    int refusalStatusCode() const { return m_refusalStatusCode; }
    /// Why the last request was refused, for the log, once; empty when its head was not
    /// readable.
    QString takeRefusalReason() { return std::exchange(m_refusalReason, QString()); }
    void setRefusalReason(const QString& reason) { m_refusalReason = reason; }

    /// The largest body a request may announce; a larger one is refused with 413.
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }
    qint64 maxBodySize() const { return m_maxBodySize; }

    Stage stage() const;
    /// Counts the requests begun, so that a stage of one request is told from the next's.
    quint64 requestNumber() const { return m_requestNumber; }
    /// Bytes of the current body taken from the socket so far; 0 outside a body.
    qint64 bodyBytesRead() const;
    /// Time the bodies of this connection's requests took to arrive, all together, the one
    /// being read included.
    qint64 bodyHoldMs() const;

signals:
    void httpRequestReady(HttpRequest* request);
    void error();
    /// Emitted after every turn of reading, whatever it did.
    void readTurnEnded();

public slots:
    void onTcpSocketReadyRead();

private:
    void reset();
    void cleanup();
    void readAvailable();
    void raiseError(int refusalStatusCode);
    void scheduleRead();

    QTcpSocket* m_socket;
    QPointer<HttpRequestImpl> m_request;
    std::unique_ptr<HttpContentAbstractReader> m_reader;
    bool m_readScheduled = false;
    bool m_paused = false;
    bool m_stopped = false;
    qint64 m_readBufferSizeBeforePause = 0;
    int m_refusalStatusCode = 0;
    QString m_refusalReason;
    qint64 m_bodyHoldMs = 0; // of the bodies that ended
    QElapsedTimer m_bodyClock; // valid while a body is read
    quint64 m_errorCount = 0;
    quint64 m_requestNumber = 0;
    qint64 m_maxBodySize;
};

} // namespace http_server_core_impl
