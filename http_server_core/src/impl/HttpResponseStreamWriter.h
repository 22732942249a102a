#pragma once

#include <QObject>
#include <QPointer>

class HttpRequestContext;
class QTcpSocket;

namespace http_server_core_impl {

class HttpResponseBodyReader;
class HttpResponseHeadersReader;

/// Puts one response at a time on the wire of its connection, paced by the socket's progress so
/// that a large body never sits in the socket's write buffer as a whole. Main thread only.
class HttpResponseStreamWriter : public QObject
{
    Q_OBJECT

public:
    HttpResponseStreamWriter(QTcpSocket* socket, QObject* parent);
    ~HttpResponseStreamWriter() override;

    /// Takes the context (re-parents it to the writer) and begins writing its response; false
    /// when the socket is gone, the response holds a header that would break the header block,
    /// or the first step fails. A response still being written is abandoned.
    bool start(HttpRequestContext* context);
    bool isIdle() const { return m_context == nullptr; }

signals:
    /// The response is completely written; `keepAlive` says whether the connection may stay open.
    void finished(bool keepAlive);
    void error();

private slots:
    void onBytesWritten(qint64 bytes);

private:
    qint64 write();
    void reset();
    qint64 unsentBytes() const;

    HttpRequestContext* m_context = nullptr;
    QPointer<QTcpSocket> m_socket;
    HttpResponseHeadersReader* m_headersReader = nullptr;
    HttpResponseBodyReader* m_bodyReader = nullptr;
    bool m_keepAlive = false;
    bool m_headersOnly = false;
    QMetaObject::Connection m_progressConnection;
};

} // namespace http_server_core_impl
