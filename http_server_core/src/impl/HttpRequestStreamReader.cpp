/*
 * Takes a connection's requests through three readers in turn, for request line, headers and body,
 * and then starts over with a new request. `readAvailable` does the work on each arrival or
 * scheduled turn and returns as soon as the current reader needs more bytes. A failure goes
 * through `raiseError`, which drops the buffered input, starts over and emits `error`. Handlers of
 * the signals may act on the request at once, so state is settled before most emits and requests
 * are held by guarded pointers.
 */
#include "http_server_core/src/impl/HttpRequestStreamReader.h"

#include "http_server_core/src/HttpRequestBody.h"
#include "http_server_core/src/HttpResponseStatusCode.h"
#include "http_server_core/src/HttpServer.h"
#include "http_server_core/src/impl/HttpContentAbstractBodyReader.h"
#include "http_server_core/src/impl/HttpContentHeadersReader.h"
#include "http_server_core/src/impl/HttpContentRequestLineReader.h"
#include "http_server_core/src/impl/HttpRequestImpl.h"

#include <QTcpSocket>
#include <QTimer>

namespace http_server_core_impl {

namespace {

// Any status without a case of its own, such as a bad line end, becomes `BadRequest`.
int refusalStatusCodeOf(quint8 status)
{
    switch (status) {
    case HttpContentAbstractReader::LimitExceeded:
        return HttpResponseStatusCode::RequestEntityTooLarge;
    case HttpContentAbstractReader::OverBudget:
        return HttpResponseStatusCode::ServiceUnavailable;
    default:
        return HttpResponseStatusCode::BadRequest;
    }
}

} // namespace

HttpRequestStreamReader::HttpRequestStreamReader(QTcpSocket* socket, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_maxBodySize(HttpServer::DefaultMaxBodySize)
{
    reset();
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpRequestStreamReader::onTcpSocketReadyRead);
    // Bytes that came before the connection was made raise no new `readyRead`. The read is
    // deferred, so the creator can connect to the signals first.
    if (m_socket->bytesAvailable() > 0) {
        scheduleRead();
    }
}

HttpRequestStreamReader::~HttpRequestStreamReader() { cleanup(); }

HttpRequestImpl* HttpRequestStreamReader::currentRequest() const { return m_request.data(); }

HttpRequestStreamReader::Stage HttpRequestStreamReader::stage() const
{
    if (!m_reader || m_stopped) {
        return Stage::Waiting;
    }
    switch (m_reader->type()) {
    case HttpContentAbstractReader::RequestLine:
        // A connection idle between requests also has a request line reader, so it counts as
        // waiting until bytes arrive. Bytes may already have moved from the socket into the
        // reader, hence both checks.
        return !m_paused
                && (m_socket->bytesAvailable() > 0
                    || static_cast<const HttpContentRequestLineReader*>(m_reader.get())->isBegun())
            ? Stage::Head
            : Stage::Waiting;
    case HttpContentAbstractReader::Headers:
        return Stage::Head;
    default:
        return Stage::Body;
    }
}

qint64 HttpRequestStreamReader::bodyBytesRead() const
{
    if (!m_reader || m_reader->type() != HttpContentAbstractReader::Body) {
        return 0;
    }
    return static_cast<const HttpContentAbstractBodyReader*>(m_reader.get())->bytesRead();
}

qint64 HttpRequestStreamReader::bodyHoldMs() const
{
    // Finished spans plus the running one: 300 ms stored and 200 ms on the clock give 500.
    return m_bodyHoldMs + (m_bodyClock.isValid() ? m_bodyClock.elapsed() : 0);
}

void HttpRequestStreamReader::scheduleRead()
{
    if (m_readScheduled) {
        return;
    }
    m_readScheduled = true;
    QTimer::singleShot(0, this, [this]() {
        // Cleared before the read, so that the read itself can schedule another turn.
        m_readScheduled = false;
        onTcpSocketReadyRead();
    });
}

void HttpRequestStreamReader::setPaused(bool paused)
{
    // A second pause would otherwise save the paused buffer size as the one to restore.
    if (paused == m_paused) {
        return;
    }
    m_paused = paused;
    if (paused) {
        m_readBufferSizeBeforePause = m_socket->readBufferSize();
        m_socket->setReadBufferSize(PausedReadBufferSize);
        return;
    }
    m_socket->setReadBufferSize(m_readBufferSizeBeforePause);
    // These bytes have had their `readyRead` during the pause; without a scheduled turn they would
    // wait until the peer sends more.
    if (m_socket->bytesAvailable() > 0) {
        scheduleRead();
    }
}

void HttpRequestStreamReader::stop()
{
    m_stopped = true;
    m_socket->skip(m_socket->bytesAvailable());
}

void HttpRequestStreamReader::onTcpSocketReadyRead()
{
    readAvailable();
    emit readTurnEnded();
}

void HttpRequestStreamReader::readAvailable()
{
    if (m_stopped) {
        m_socket->skip(m_socket->bytesAvailable());
        return;
    }
    while (m_reader) {
        // A pause takes hold only at the request line: a request that is past it is read to its
        // end.
        if (m_paused && m_reader->type() == HttpContentAbstractReader::RequestLine) {
            return;
        }
        if (const quint8 status = m_reader->read(m_socket);
            status != HttpContentAbstractReader::NoError) {
            if (status == HttpContentAbstractReader::OverBudget) {
                setRefusalReason(QStringLiteral("Refused a body: the memory for bodies is spent"));
            }
            // A head that cannot be read gets no answer, unless its line ends are what failed:
            // then the client, or a proxy in front of us, learns that they are refused.
            raiseError(m_reader->type() == HttpContentAbstractReader::Body
                        || status == HttpContentAbstractReader::BadLineEnd
                        || status == HttpContentAbstractReader::EmptyHeaderName
                    ? refusalStatusCodeOf(status)
                    : 0);
            return;
        }
        if (!m_reader->atEnd()) {
            return;
        }
        switch (m_reader->type()) {
        case HttpContentAbstractReader::RequestLine: {
            const auto* lineReader = static_cast<HttpContentRequestLineReader*>(m_reader.get());
            if (m_request) {
                m_request->setHttpMethod(lineReader->method());
                m_request->setUri(lineReader->uri());
                m_request->setHttpVersion(lineReader->version());
            }
            // Destroys the line reader, so `lineReader` must not be used from here on.
            m_reader = std::make_unique<HttpContentHeadersReader>();
            break;
        }
        case HttpContentAbstractReader::Headers: {
            const auto* headersReader = static_cast<HttpContentHeadersReader*>(m_reader.get());
            if (m_request) {
                m_request->setHttpHeaders(headersReader->headers());
            }
            quint8 refusal = HttpContentAbstractReader::NoError;
            m_reader.reset(HttpContentAbstractBodyReader::createFrom(this, &refusal));
            if (!m_reader) {
                raiseError(refusalStatusCodeOf(refusal));
                return;
            }
            m_bodyClock.start();
            // A body that is already buffered is read before the request is announced; the
            // guarded pointer tells whether the request survived that.
            QPointer<HttpRequestImpl> announced = m_request;
            // The pointer alone would not show a failure: `cleanup` deletes the request later, so
            // it is still there when the nested call returns.
            const quint64 errorsBefore = m_errorCount;
            // Nests one level only, since the call starts at the body reader and returns when that
            // ends.
            readAvailable();
            if (announced && m_errorCount == errorsBefore) {
                emit httpRequestReady(announced.data());
            }
            return;
        }
        case HttpContentAbstractReader::Body:
        default: {
            m_bodyHoldMs += m_bodyClock.elapsed();
            m_bodyClock.invalidate();
            QPointer<HttpRequestImpl> finished = m_request;
            // Cleared before `reset`, whose `cleanup` would otherwise delete the finished request
            // while handlers may still use it.
            m_request.clear();
            reset();
            if (finished && finished->body()) {
                emit finished->body()->readyRead();
            }
            // A pipelined next request is parsed on a later turn, so each request is
            // answered before the next one is even read.
            if (m_socket->bytesAvailable() > 0) {
                scheduleRead();
            }
            return;
        }
        }
    }
}

void HttpRequestStreamReader::reset()
{
    cleanup();
    m_request = new HttpRequestImpl(m_socket);
    ++m_requestNumber;
    m_reader = std::make_unique<HttpContentRequestLineReader>();
}

void HttpRequestStreamReader::cleanup()
{
    m_reader.reset();
    // A request with a parent is left to that parent. Deletion is deferred because a handler
    // further up the call stack may still be using the request.
    if (m_request && !m_request->parent()) {
        m_request->deleteLater();
    }
    m_request.clear();
}

// Replaces `m_reader`, so `readAvailable` has to return right after calling it.
void HttpRequestStreamReader::raiseError(int refusalStatusCode)
{
    ++m_errorCount;
    if (m_bodyClock.isValid()) {
        m_bodyHoldMs += m_bodyClock.elapsed();
        m_bodyClock.invalidate();
    }
    // Set before the signal, so a handler of `error` can read it; 0 stands for closing the matter
    // without an answer.
    m_refusalStatusCode = refusalStatusCode;
    // After a failure it is unknown where the next request would begin, so the rest of the
    // buffered input is dropped.
    m_socket->skip(m_socket->bytesAvailable());
    reset();
    emit error();
}

} // namespace http_server_core_impl
