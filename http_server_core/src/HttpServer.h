#pragma once

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestContext.h"

#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpSocket>

class HttpSession;

namespace http_server_core_impl {
class HttpSessionPool;
class ServerSocketHandler;
class TcpListener;
} // namespace http_server_core_impl

/// Entry point of the HTTP/1.1 server: takes connected sockets (plain, or TLS with encryption
/// running), runs one connection handler per socket and emits one context per request. Keeps the
/// HTTP sessions. Everything runs on the thread that owns the server and the sockets.
class HttpServer : public QObject
{
    Q_OBJECT

public:
    /// Bytes that the spooled parts of all multipart bodies of the process may hold on disk
    /// together (1 GiB): uploads are refused before they fill the disk the database lives on.
    static constexpr qint64 DefaultTemporaryFileBytesLimit = Q_INT64_C(1073741824);

    /// `expectContinue` set: "Expect" headers are answered and a request reaches the application
    /// only once its whole body has arrived.
    HttpServer(bool expectContinue, QObject* parent);
    explicit HttpServer(QObject* parent = nullptr);
    ~HttpServer() override;

    bool isExpectContinueEnabled() const { return m_expectContinue; }

    /// The bound on the part files of all servers of the process; a body that would pass it is
    /// refused with 413 and its files are removed. Holds for every byte written after the call.
    static void setTemporaryFileBytesLimit(qint64 bytes);
    static qint64 temporaryFileBytesLimit();
    /// Bytes the part files of all live requests hold now.
    static qint64 temporaryFileBytesInUse();

    /// The session of the request: found through its "SessionId" cookie (and touched), or newly
    /// created, registered and announced to the client by a "Set-Cookie" on the response.
    HttpSession* getOrCreateHttpSession(HttpRequestContext* context);

    /// The server's own listener; the process ends with status 1 when it cannot listen.
    void startHttpListener(QString const& host, quint16 port);
    void startHttpsListener(
        QString const& host, quint16 port, QSslCertificate const& certificate, QSslKey const& key);
    /// The port the own listener is bound to, 0 without a listener.
    quint16 listeningPort() const;

    http_server_core_impl::HttpSessionPool* sessionPool() const { return m_sessionPool; }

public slots:
    void handleIncomingConnection(QTcpSocket* socket);

signals:
    void httpRequest(HttpRequestContext* context);

protected:
    virtual HttpRequestContext* createHttpRequestContext(HttpRequest* request);
    /// A new session without parent; the pool adopts it.
    virtual HttpSession* createHttpSession(HttpRequestContext* context);

private:
    friend class http_server_core_impl::ServerSocketHandler;
    void setupHttpListener();

    http_server_core_impl::TcpListener* m_listener = nullptr;
    http_server_core_impl::HttpSessionPool* m_sessionPool = nullptr;
    bool m_expectContinue = true;
};
