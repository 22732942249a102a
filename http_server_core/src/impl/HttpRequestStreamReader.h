#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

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

    QTcpSocket* socket() const { return m_socket; }
    HttpRequestImpl* currentRequest() const;

signals:
    void httpRequestReady(HttpRequest* request);
    void error();

public slots:
    void onTcpSocketReadyRead();

private:
    void reset();
    void cleanup();
    void raiseError();
    void scheduleRead();

    QTcpSocket* m_socket;
    QPointer<HttpRequestImpl> m_request;
    std::unique_ptr<HttpContentAbstractReader> m_reader;
    bool m_readScheduled = false;
    quint64 m_errorCount = 0;
};

} // namespace http_server_core_impl
