/*
 * Sends one response at a time over a socket, driven by the socket's own progress signal. start()
 * takes over the context, settles the connection and body headers, serialises the header block and
 * makes the first write; each later signal makes another, until both readers are at their end and
 * the socket has nothing left to send. Then the state is cleared and finished() tells whether the
 * connection may be kept.
 */
#include "http_server_core/src/impl/HttpResponseStreamWriter.h"

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/impl/HttpResponseBodyReader.h"
#include "http_server_core/src/impl/HttpResponseHeadersReader.h"

#include <QSslSocket>

namespace http_server_core_impl {

namespace {

constexpr qint64 kHeaderStepSize = 2048;
constexpr qint64 kBodyStepSize = 16384;
// No body step is made above this backlog, so on a plain socket one step raises it to at most 8191
// + 16384 = 24575 bytes.
constexpr qint64 kMaxUnsentBytes = 8191;

QSslSocket* encryptedSocket(QTcpSocket* socket)
{
    auto* sslSocket = qobject_cast<QSslSocket*>(socket);
    return sslSocket != nullptr && sslSocket->isEncrypted() ? sslSocket : nullptr;
}

} // namespace

HttpResponseStreamWriter::HttpResponseStreamWriter(QTcpSocket* socket, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
{ }

HttpResponseStreamWriter::~HttpResponseStreamWriter() { reset(); }

// On false for a missing socket the context stays with the caller; after any later failure it
// already belongs to this writer, which deletes it on the next reset.
bool HttpResponseStreamWriter::start(HttpRequestContext* context)
{
    if (!m_socket)
        return false;
    reset();

    // Asked of the socket, not of its class: a TLS-capable socket may carry plain HTTP, and then
    // no encrypted-bytes signal ever comes.
    if (QSslSocket* sslSocket = encryptedSocket(m_socket)) {
        m_progressConnection = connect(sslSocket, &QSslSocket::encryptedBytesWritten, this,
            &HttpResponseStreamWriter::onBytesWritten);
    } else {
        m_progressConnection = connect(m_socket.data(), &QTcpSocket::bytesWritten, this,
            &HttpResponseStreamWriter::onBytesWritten);
    }

    m_context = context;
    context->setParent(this);

    HttpResponse* response = context->response();
    HttpRequest* request = context->request();
    // Keeping the connection takes an explicit Keep-Alive from the client; a request without that
    // word ends the connection, whatever its HTTP version.
    m_keepAlive
        = request->headers().connection().contains(QLatin1String("Keep-Alive"), Qt::CaseInsensitive)
        && !response->headers().connection().contains(QLatin1String("Close"), Qt::CaseInsensitive);
    // The client must learn that the connection ends here, or it would send its next request
    // into a closing socket.
    if (!m_keepAlive)
        response->headers().append(QStringLiteral("Connection"), QStringLiteral("close"));
    if (response->headers().hasUnsafeHeader())
        return false;
    m_headersOnly = request->method().value() == HttpRequestMethod::Head;

    // The body reader must come before the headers reader, since it still changes the status and
    // headers that the latter serialises.
    m_bodyReader = HttpResponseBodyReader::createFrom(context, this);
    if (m_bodyReader == nullptr)
        return false;
    m_headersReader = new HttpResponseHeadersReader(this);
    if (!m_headersReader->setBody(context))
        return false;
    return write() != -1;
}

qint64 HttpResponseStreamWriter::unsentBytes() const
{
    if (QSslSocket* sslSocket = encryptedSocket(m_socket))
        return sslSocket->bytesToWrite() + sslSocket->encryptedBytesToWrite();
    return m_socket->bytesToWrite();
}

qint64 HttpResponseStreamWriter::write()
{
    if (!m_socket || m_headersReader == nullptr || m_bodyReader == nullptr)
        return -1;
    qint64 written = 0;
    if (!m_headersReader->atEnd()) {
        qint64 const headerBytes = m_headersReader->read(m_socket, kHeaderStepSize);
        if (headerBytes == -1)
            return -1;
        // Body bytes may not overtake the header block, so the rest of a long one waits for the
        // next signal.
        if (!m_headersReader->atEnd())
            return headerBytes;
        written += headerBytes;
    }
    if (unsentBytes() > kMaxUnsentBytes)
        return written;
    // A HEAD response describes its body in the header block but carries none.
    if (m_headersOnly || m_bodyReader->atEnd())
        return written;
    qint64 const bodyBytes = m_bodyReader->read(m_socket, kBodyStepSize);
    if (bodyBytes == -1)
        return -1;
    return written + bodyBytes;
}

void HttpResponseStreamWriter::onBytesWritten(qint64 bytes)
{
    if (m_context == nullptr)
        return;
    qint64 const written = bytes == -1 ? -1 : write();
    if (written == -1) {
        emit error();
        return;
    }
    bool const bodyDone = m_headersOnly || m_bodyReader->atEnd();
    if (!m_headersReader->atEnd() || !bodyDone)
        return;
    // Bytes just queued or still pending will bring another signal, and finishing now would report
    // the response as sent too early. A return of 0 with an empty backlog means that all of it has
    // left the socket's buffers.
    if (written > 0 || unsentBytes() > 0)
        return;
    bool const keepAlive = m_keepAlive;
    // Clearing comes before the signal, because a receiver may call start() for the next response
    // at once, and a later reset would tear that one down.
    reset();
    emit finished(keepAlive);
}

void HttpResponseStreamWriter::reset()
{
    // Deferred deletion keeps these objects alive for callers still on the stack, while the
    // cleared pointers make a late progress signal harmless.
    if (m_context != nullptr)
        m_context->deleteLater();
    if (m_bodyReader != nullptr)
        m_bodyReader->deleteLater();
    if (m_headersReader != nullptr)
        m_headersReader->deleteLater();
    m_context = nullptr;
    m_bodyReader = nullptr;
    m_headersReader = nullptr;
    m_headersOnly = false;
    disconnect(m_progressConnection);
}

} // namespace http_server_core_impl
