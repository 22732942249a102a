#pragma once

#include <QObject>

class HttpRequest;
class HttpResponse;
class HttpServer;
class HttpSession;

/// Ties one request to its response, its server and, on demand, its session.
class HttpRequestContext : public QObject
{
    Q_OBJECT
public:
    HttpRequestContext(HttpServer* server, HttpRequest* request);

    HttpServer* server() const { return m_server; }
    HttpRequest* request() const { return m_request; }
    HttpResponse* response() const { return m_response; }
    /// The request's session: on the first call it is found by its cookie or newly created by
    /// the server; later calls return the same session.
    HttpSession* session();
    bool hasSession() const { return m_session != nullptr; }
    void setSession(HttpSession* session) { m_session = session; }

    /// Whether the connection is encrypted, as the socket itself says.
    bool isSslSecured() const;

signals:
    void responseReady();

private:
    HttpServer* m_server;
    HttpRequest* m_request;
    HttpResponse* m_response;
    HttpSession* m_session = nullptr;
};
