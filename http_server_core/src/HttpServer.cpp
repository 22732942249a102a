/*
 * Admits sockets against a shared connection bound, gives each admitted one a handler and passes
 * the handlers' requests on through the `httpRequest` signal. Sockets come from the server's own
 * listener or directly through `handleIncomingConnection`, and both ways meet the same bound. An
 * admission id ties a connection to its slot: activity on the socket refreshes it, and the end of
 * the handler gives it back. Sessions are looked up or created only when someone asks for one. The
 * body memory and temporary file limits are process-wide and merely forwarded.
 */
#include "http_server_core/src/HttpServer.h"

#include "http_server_core/src/HttpCookie.h"
#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/HttpSession.h"
#include "http_server_core/src/impl/HttpBodyMemoryBudget.h"
#include "http_server_core/src/impl/HttpMultipartSpooledFile.h"
#include "http_server_core/src/impl/HttpSessionPool.h"
#include "http_server_core/src/impl/ServerSocketHandler.h"
#include "http_server_core/src/impl/TcpListener.h"

#include <QDateTime>
#include <QPointer>
#include <QSslSocket>

#include <cstdlib>

using http_server_core_impl::HttpBodyMemoryBudget;
using http_server_core_impl::HttpMultipartSpooledFile;
using http_server_core_impl::HttpSessionPool;
using http_server_core_impl::ServerSocketHandler;
using http_server_core_impl::TcpListener;

namespace {

// Refusals come in floods: one line per this many milliseconds tells of them all.
constexpr qint64 kRefusalLogIntervalMillis = 10000;

} // namespace

HttpServer::HttpServer(bool expectContinue, QObject* parent)
    : QObject(parent)
    , m_sessionPool(new HttpSessionPool(this))
    , m_expectContinue(expectContinue)
    , m_connectionBound(std::make_shared<SilentHolderBound>(
          SilentHolderBound::Limits { DefaultMaxConnections, DefaultMaxConnectionsPerAddress }))
{ }

HttpServer::HttpServer(QObject* parent)
    : HttpServer(true, parent)
{ }

HttpServer::~HttpServer() = default;

void HttpServer::setTemporaryFileBytesLimit(qint64 bytes)
{
    HttpMultipartSpooledFile::setBytesLimit(bytes);
}

qint64 HttpServer::temporaryFileBytesLimit() { return HttpMultipartSpooledFile::bytesLimit(); }

qint64 HttpServer::temporaryFileBytesInUse() { return HttpMultipartSpooledFile::bytesInUse(); }

void HttpServer::setBodyMemoryLimit(qint64 bytes) { HttpBodyMemoryBudget::setLimit(bytes); }

qint64 HttpServer::bodyMemoryInUse() { return HttpBodyMemoryBudget::inUse(); }

// A negative size is stored as 0.
void HttpServer::setMaxBodySize(qint64 bytes) { m_maxBodySize = qMax<qint64>(bytes, 0); }

void HttpServer::setConnectionLimits(ConnectionLimits const& limits)
{
    m_connectionBound->setLimits({ limits.maxTotal, limits.maxPerAddress, limits.silenceMillis });
}

HttpServer::ConnectionLimits HttpServer::connectionLimits() const
{
    SilentHolderBound::Limits const bound = m_connectionBound->limits();
    return { bound.maxTotal, bound.maxPerAddress, bound.silenceMillis };
}

int HttpServer::connectionCount() const { return m_connectionBound->count(); }

void HttpServer::handleIncomingConnection(QTcpSocket* socket)
{
    QHostAddress const peer = socket->peerAddress();
    // Counted by network rather than by full address, so the addresses of one IPv6 /64 share a
    // bound.
    SilentHolderBound::Admission const admission
        = m_connectionBound->admit(SilentHolderBound::networkOf(peer));
    // Id 0 marks a refusal. No handler exists yet and no slot was taken, so the socket is all
    // there is to dispose of.
    if (admission.id == 0) {
        ++m_refusedSinceLog;
        qint64 const now = QDateTime::currentMSecsSinceEpoch();
        // With refusals at 0, 3000, 9999 and 10000 ms after a quiet spell, the first is logged at
        // once and the last logs a count of 3.
        if (now - m_lastRefusalLogMillis >= kRefusalLogIntervalMillis) {
            qWarning().noquote().nospace()
                << "Refusing an HTTP connection: " << m_connectionBound->count()
                << " are open, none of them silent; peer: " << peer.toString()
                << "; refused since the last such line: " << m_refusedSinceLog;
            m_lastRefusalLogMillis = now;
            m_refusedSinceLog = 0;
        }
        // Drops the connection at once, without waiting for pending data; the object itself is
        // freed later from the event loop, as its signals may still be on the stack.
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (admission.closedSilentHolder) {
        qDebug().noquote().nospace()
            << "Closed a silent HTTP connection to admit one of " << peer.toString();
    }
    quint64 const id = admission.id;
    auto* handler = new ServerSocketHandler(socket, this);
    connect(handler, &ServerSocketHandler::httpRequest, this, &HttpServer::httpRequest);
    // The lambdas below hold this copy instead of the server, so a connection that ends after the
    // server can still release its slot.
    std::shared_ptr<SilentHolderBound> const bound = m_connectionBound;
    // Lets the bound close this connection when a later one needs the place. The guarded pointer
    // turns null if the socket is deleted first.
    bound->setCloser(id, [socket = QPointer<QTcpSocket>(socket)] {
        // Its handler goes with the disconnection.
        if (socket)
            socket->abort();
    });
    // A peer that sends, or reads what is written to it, is active.
    auto const touch = [bound, id] { bound->touch(id); };
    // With the handler as context, both connections end when it is destroyed, so a released id is
    // not touched by them.
    connect(socket, &QIODevice::readyRead, handler, touch);
    connect(socket, &QIODevice::bytesWritten, handler, touch);
    // The slot is tied to the handler's life, not to the socket's state: it stays taken until the
    // handler is destroyed.
    connect(handler, &QObject::destroyed, [bound, id] { bound->release(id); });
}

// A subclass can override this to supply its own context type.
HttpRequestContext* HttpServer::createHttpRequestContext(HttpRequest* request)
{
    return new HttpRequestContext(this, request);
}

HttpSession* HttpServer::createHttpSession(HttpRequestContext*) { return new HttpSession(nullptr); }

// Repeated calls for one context return the same session and add no second cookie. The first call
// must come before the response is sent, or the new cookie misses the headers.
HttpSession* HttpServer::getOrCreateHttpSession(HttpRequestContext* context)
{
    if (context->hasSession())
        return context->session();
    HttpCookie const cookie = context->request()->cookie(QStringLiteral("SessionId"));
    if (!cookie.isNull()) {
        // An id the pool does not know is not adopted; the request falls through to a fresh
        // session with an id of its own.
        if (HttpSession* session = m_sessionPool->findSessionBySessionId(cookie.value().toUtf8())) {
            context->setSession(session);
            return session;
        }
    }
    HttpSession* session = createHttpSession(context);
    // From here the pool owns the session, which was created without a parent.
    m_sessionPool->registerSession(session);

    HttpCookie sessionCookie(
        QStringLiteral("SessionId"), QString::fromLatin1(session->sessionId()));
    // Without a path a browser would limit the cookie to the directory of the requesting URL: one
    // set at /a/b would not be returned for /c.
    sessionCookie.setPath(QStringLiteral("/"));
    sessionCookie.setSameSite(QStringLiteral("Strict"));
    // Keeps page scripts from reading the session id.
    sessionCookie.setHttpOnly(true);
    // Whether the connection is encrypted is asked of the socket: a TLS-capable socket can carry
    // plain HTTP, and a Secure cookie would then never come back.
    sessionCookie.setSecure(context->isSslSecured());
    context->response()->addCookie(sessionCookie);
    context->setSession(session);
    return session;
}

// One server has one listener, plain or TLS: after either start method a further call to either
// just logs a warning and changes nothing.
void HttpServer::startHttpListener(QString const& host, quint16 port)
{
    if (m_listener != nullptr) {
        qWarning().noquote() << "TcpListener is already exist.";
        return;
    }
    m_listener = new TcpListener(host, port, this);
    setupHttpListener();
}

void HttpServer::startHttpsListener(
    QString const& host, quint16 port, QSslCertificate const& certificate, QSslKey const& key)
{
    if (m_listener != nullptr) {
        qWarning().noquote() << "TcpListener is already exist.";
        return;
    }
    m_listener = new TcpListener(host, port, certificate, key, this);
    setupHttpListener();
}

quint16 HttpServer::listeningPort() const
{
    return m_listener != nullptr ? m_listener->serverPort() : 0;
}

void HttpServer::setupHttpListener()
{
    // Connected before listening starts, so no early connection goes unnoticed.
    connect(m_listener, &TcpListener::newConnection, this, &HttpServer::handleIncomingConnection);
    // Exits without unwinding the stack, so local objects of the callers are not destroyed.
    if (!m_listener->listen())
        std::exit(1);
    qDebug().noquote() << "HttpListener is waiting for incoming connections.";
}
