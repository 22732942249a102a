/*
 * Binds a request to a new response and looks up the session only when asked. The server is the
 * context's parent, and the context is the parent of both request and response, so deleting it
 * deletes them too.
 */
#include "http_server_core/src/HttpRequestContext.h"

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/HttpServer.h"
#include "qtaux_network/src/TlsSocket.h"

HttpRequestContext::HttpRequestContext(HttpServer* server, HttpRequest* request)
    : QObject(server)
    , m_server(server)
    , m_request(request)
    , m_response(new HttpResponse(this))
{
    if (m_request) {
        m_request->setParent(this);
    }
    connect(m_response, &HttpResponse::responseReady, this, &HttpRequestContext::responseReady);
}

HttpSession* HttpRequestContext::session()
{
    if (m_session == nullptr && m_server != nullptr) {
        // The result is not used: m_session is filled only if setSession() is called on this
        // context meanwhile, otherwise null is returned.
        m_server->getOrCreateHttpSession(this);
    }
    return m_session;
}

bool HttpRequestContext::isSslSecured() const
{
    // Asked of the socket: a TLS-capable socket that never started encryption is plain HTTP.
    return m_request && TlsSocket::isEncryptedSocket(m_request->tcpSocket());
}
