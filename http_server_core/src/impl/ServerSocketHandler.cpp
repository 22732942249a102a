/*
 * Drives one connection from its first request to its end. Requests from the reader become
 * contexts, queued in arrival order; once the front one is answered, startNextResponse hands it to
 * the writer, and the writer's finished signal brings on the next. The queue, m_isWriting and
 * m_isClosing are the shared state that decides whether to read, write or stop. One timer serves
 * whichever deadline fits the current stage, chosen again by updateDeadline as that state moves.
 * The socket's disconnected signal is where the helpers are let go and the handler schedules its
 * own deletion.
 */
#include "http_server_core/src/impl/ServerSocketHandler.h"

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestBody.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpResponse.h"
#include "http_server_core/src/HttpResponseStatusCode.h"
#include "http_server_core/src/HttpServer.h"
#include "http_server_core/src/impl/HttpRefusalLog.h"
#include "http_server_core/src/impl/HttpRequestStreamReader.h"
#include "http_server_core/src/impl/HttpResponseStreamWriter.h"

#include "foundation/green_timer/src/GreenTimer.h"

#include <QTcpSocket>
#include <QTimer>

namespace http_server_core_impl {

ServerSocketHandler::ServerSocketHandler(QTcpSocket* socket, HttpServer* server)
    : m_server(server)
    , m_socket(socket)
    , m_deadlines(server->deadlines())
{
    m_reader = new HttpRequestStreamReader(socket, this);
    m_reader->setMaxBodySize(server->maxBodySize());
    m_writer = new HttpResponseStreamWriter(socket, this);
    // The socket becomes a child of the handler, so it is destroyed with it at the latest.
    socket->setParent(this);

    connect(socket, &QTcpSocket::disconnected, this, &ServerSocketHandler::onTcpSocketDisconnected);
    connect(socket, &QTcpSocket::bytesWritten, this, &ServerSocketHandler::onBytesWritten);
    connect(m_reader, &HttpRequestStreamReader::httpRequestReady, this,
        &ServerSocketHandler::onHttpRequestStreamReaderHttpRequestReady);
    connect(m_writer, &HttpResponseStreamWriter::finished, this,
        &ServerSocketHandler::onHttpResponseStreamWriterFinished);
    connect(m_reader, &HttpRequestStreamReader::error, this,
        &ServerSocketHandler::onHttpRequestStreamReaderError);
    connect(m_writer, &HttpResponseStreamWriter::error, this,
        &ServerSocketHandler::onHttpResponseStreamWriterError);

    m_deadlineTimer = new GreenTimer(this);
    m_deadlineTimer->setSingleShot(true);
    connect(m_deadlineTimer, &GreenTimer::timeout, this, &ServerSocketHandler::onDeadline);
    connect(m_reader, &HttpRequestStreamReader::readTurnEnded, this,
        &ServerSocketHandler::updateDeadline);
    // The first deadline is chosen at once, so a peer that connects and sends nothing is already
    // being timed.
    updateDeadline();
}

ServerSocketHandler::~ServerSocketHandler() = default;

void ServerSocketHandler::onHttpRequestStreamReaderHttpRequestReady(HttpRequest* request)
{
    // A request can still arrive while the connection is ending or after the server has gone;
    // nobody is left to answer it, so it is dropped without joining the queue.
    if (m_isClosing || !m_server) {
        request->deleteLater();
        return;
    }
    HttpRequestBody* body = request->body();
    // With this option on, a request whose body is incomplete is held back here. The method then
    // runs twice for it: now, to deal with the Expect header and wait, and again from
    // onHttpRequestRequestBodyReadyRead, when the body is ready and the request passes on to the
    // application.
    if (m_server->isExpectContinueEnabled() && body != nullptr && !body->isReadyRead()) {
        QString const expect = request->headers().headerValue(QStringLiteral("Expect")).trimmed();
        if (!expect.isEmpty()
            && expect.compare(QLatin1String("100-continue"), Qt::CaseInsensitive) != 0) {
            writeClosingResponse(HttpResponseStatusCode::ExpectationFailed);
            request->deleteLater();
            return;
        }
        if (!expect.isEmpty()) {
            if (m_socket->write(QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n")) == -1) {
                request->deleteLater();
                closeSocket();
                return;
            }
        }
        connect(body, &HttpRequestBody::readyRead, this,
            &ServerSocketHandler::onHttpRequestRequestBodyReadyRead, Qt::UniqueConnection);
        return;
    }

    HttpRequestContext* context = m_server->createHttpRequestContext(request);
    context->setParent(this);
    connect(context, &HttpRequestContext::responseReady, this,
        &ServerSocketHandler::onHttpRequestContextResponseReady);
    // Queued before the signal is emitted, because the application may answer from inside its slot
    // and the answer is matched against this queue.
    m_pending.append(PendingResponse { context, false, 0 });
    updateReading();
    emit httpRequest(context);
}

void ServerSocketHandler::onHttpRequestRequestBodyReadyRead()
{
    auto* body = qobject_cast<HttpRequestBody*>(sender());
    if (body == nullptr)
        return;
    // Disconnected first, so that further readyRead signals of the same body cannot queue its
    // request a second time.
    disconnect(body, &HttpRequestBody::readyRead, this,
        &ServerSocketHandler::onHttpRequestRequestBodyReadyRead);
    if (auto* request = qobject_cast<HttpRequest*>(body->parent()))
        onHttpRequestStreamReaderHttpRequestReady(request);
}

void ServerSocketHandler::onHttpRequestContextResponseReady()
{
    auto* context = qobject_cast<HttpRequestContext*>(sender());
    if (context == nullptr)
        return;
    // One response per request: a second send of the same context is not written.
    disconnect(context, &HttpRequestContext::responseReady, this,
        &ServerSocketHandler::onHttpRequestContextResponseReady);
    // Only marks the entry. If the second of two requests is answered first, it stays here as
    // ready until the first has been taken for writing.
    for (PendingResponse& pending : m_pending) {
        if (pending.context == context)
            pending.isReady = true;
    }
    startNextResponse();
}

void ServerSocketHandler::startNextResponse()
{
    // At most one response is started per call. The loop repeats only to pass over entries whose
    // context was deleted; a front entry that is not yet answered stops it, even when later ones
    // are ready.
    while (!m_isWriting && !m_isClosing && m_writer != nullptr && !m_pending.isEmpty()) {
        if (const int refusal = m_pending.first().refusalStatusCode; refusal != 0) {
            // A refusal ends the connection, so nothing left in the queue could be written after
            // it.
            m_pending.clear();
            writeClosingResponse(refusal);
            return;
        }
        if (!m_pending.first().context) {
            // The application deleted a context without answering; its place in line is gone.
            m_pending.removeFirst();
            updateReading();
            continue;
        }
        if (!m_pending.first().isReady)
            break;
        HttpRequestContext* context = m_pending.takeFirst().context;
        // Set before start(), so that the reader is paused for this response and a finished signal
        // raised within that call would not be overwritten afterwards.
        m_isWriting = true;
        // A limit of zero switches this check off, and a hold exactly equal to the limit still
        // passes.
        if (const qint64 held = m_reader != nullptr ? m_reader->bodyHoldMs() : 0;
            m_deadlines.bodyHoldMs > 0 && held > m_deadlines.bodyHoldMs) {
            // Its bodies have held their share of the memory long enough: this answer is the
            // connection's last, and what the peer sends after it is not read.
            qDebug().noquote() << "HTTP connection closed after this answer: its bodies took"
                               << held << "ms";
            context->response()->headers().append(
                QStringLiteral("Connection"), QStringLiteral("close"));
            m_reader->stop();
        }
        updateReading();
        if (!m_writer->start(context)) {
            qCritical().noquote() << "HttpResponseStreamWriter error occured.";
            closeSocket();
        }
        break;
    }
    updateDeadline();
}

bool ServerSocketHandler::isSending() const
{
    // Both halves are needed. The flag covers moments when the socket's buffer has run empty in
    // the middle of a response; the byte count covers what is still unsent after the writer has
    // finished, and closing answers that never went through the writer.
    return m_isWriting || (m_socket != nullptr && m_socket->bytesToWrite() > 0);
}

void ServerSocketHandler::onBytesWritten()
{
    // Progress restarts the clock but leaves the timer alone. When the timer fires, onDeadline
    // reads the clock and waits for the remainder, which saves rearming the timer at every write.
    if (m_deadline == Deadline::Write)
        m_deadlineClock.restart();
    updateDeadline();
}

void ServerSocketHandler::updateDeadline()
{
    Deadline deadline = Deadline::None;
    if (m_reader != nullptr && isSending()) {
        // Also while the connection closes: a last answer the peer does not take holds the
        // socket as long as a response does.
        deadline = Deadline::Write;
    } else if (!m_isClosing && m_reader != nullptr) {
        switch (m_reader->stage()) {
        case HttpRequestStreamReader::Stage::Body:
            deadline = Deadline::Body;
            break;
        case HttpRequestStreamReader::Stage::Head:
            deadline = Deadline::Head;
            break;
        case HttpRequestStreamReader::Stage::Waiting:
            // While a request is with the application or its response is being written, the
            // wait is the server's, not the peer's.
            deadline = m_pending.isEmpty() && !m_isWriting ? Deadline::Idle : Deadline::None;
            break;
        }
    }
    const quint64 request = m_reader != nullptr ? m_reader->requestNumber() : 0;
    // Returning here leaves the running timer untouched, so a peer that trickles in its request
    // head byte by byte gains no time. The request number is compared as well, because two
    // requests in a row can be in the same stage and the second is due its full time.
    if (deadline == m_deadline && request == m_deadlineRequest) {
        return;
    }
    m_deadline = deadline;
    m_deadlineRequest = request;
    qint64 ms = 0;
    switch (deadline) {
    case Deadline::Head:
        ms = m_deadlines.headerMs;
        break;
    case Deadline::Body:
        ms = m_deadlines.bodyMs;
        break;
    case Deadline::Idle:
        ms = m_deadlines.idleMs;
        break;
    case Deadline::Write:
        ms = m_deadlines.writeStallMs;
        break;
    case Deadline::None:
        break;
    }
    // A limit of zero or less means that this stage has no deadline.
    if (ms <= 0) {
        m_deadlineTimer->stop();
        return;
    }
    m_deadlineClock.start();
    m_deadlineTimer->start(ms);
}

void ServerSocketHandler::onDeadline()
{
    // While closing, only the write deadline still counts; a timeout for any other stage is
    // ignored.
    if ((m_isClosing && m_deadline != Deadline::Write) || m_reader == nullptr) {
        return;
    }
    const qint64 elapsed = m_deadlineClock.elapsed();
    if (m_deadline == Deadline::Write) {
        // With a limit of 30000 ms and bytes last taken at 20000, the timer fires at 30000, finds
        // 10000 elapsed and is started again for the remaining 20000.
        if (elapsed < m_deadlines.writeStallMs) {
            m_deadlineTimer->start(m_deadlines.writeStallMs - elapsed);
            return;
        }
        qDebug().noquote() << "HTTP connection closed: the peer took no response bytes for"
                           << elapsed << "ms";
        m_isClosing = true;
        // abort() drops the unsent bytes. An orderly close would wait for the very peer that has
        // stopped taking them.
        m_socket->abort();
        return;
    }
    // The allowance grows with the bytes received. With bodyMs at 10000 and a minimum of 1000
    // bytes per second, 50000 bytes allow 10000 + 50000 * 1000 / 1000 = 60000 ms. Multiplying
    // before dividing keeps fractions of a second. A minimum rate of zero leaves bodyMs as a fixed
    // limit.
    if (m_deadline == Deadline::Body && m_deadlines.bodyMinBytesPerSecond > 0) {
        // Every byte that arrived bought its time; only a peer below the rate runs out.
        const qint64 allowed = m_deadlines.bodyMs
            + m_reader->bodyBytesRead() * 1000 / m_deadlines.bodyMinBytesPerSecond;
        if (elapsed < allowed) {
            m_deadlineTimer->start(allowed - elapsed);
            return;
        }
    }
    const char* what = m_deadline == Deadline::Head ? "request head"
        : m_deadline == Deadline::Body              ? "request body"
                                                    : "next request";
    qDebug().noquote() << "HTTP connection closed: no complete" << what << "after" << elapsed
                       << "ms";
    m_isClosing = true;
    // A peer that sends this slowly may not read either; nothing written is waited for.
    m_socket->abort();
}

// Has to be called after each change to the queue's length or to m_isWriting, or the reader stays
// paused or runs on wrongly. Three waiting responses with none being written let it read; a fourth
// pauses it, and so does a single response being written.
void ServerSocketHandler::updateReading()
{
    // A peer that pipelines requests and reads no answers gets one answer in the socket at a
    // time, not as many as the kernel's buffers hold.
    if (m_reader != nullptr)
        m_reader->setPaused(m_pending.size() >= MaxPendingResponses || m_isWriting);
}

void ServerSocketHandler::refuse(int statusCode)
{
    m_reader->stop();
    // With the Expect flag cleared the application already holds the refused request; its
    // answer would come in the refusal's place and is never written.
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        HttpRequestContext* context = m_pending.at(i).context;
        HttpRequestBody* body = context != nullptr ? context->request()->body() : nullptr;
        if (body != nullptr && !body->isReadyRead()) {
            disconnect(context, &HttpRequestContext::responseReady, this,
                &ServerSocketHandler::onHttpRequestContextResponseReady);
            // Walking from the back keeps the indexes still to be visited valid after a removal.
            m_pending.removeAt(i);
        }
    }
    // The refusal goes to the end of the line, so requests that were complete before it still get
    // their answers first.
    m_pending.append(PendingResponse { nullptr, true, statusCode });
    startNextResponse();
}

void ServerSocketHandler::writeClosingResponse(int statusCode)
{
    HttpResponseStatusCode const code(statusCode);
    m_socket->write("HTTP/1.1 " + QByteArray::number(statusCode) + ' '
        + code.reasonPhrase().toLatin1() + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    // Set before the socket is told to disconnect, so that no queued response can follow this one.
    m_isClosing = true;
    // disconnectFromHost() lets the buffered answer go out before the connection ends. The
    // updateDeadline() after it puts that last transfer under the write deadline, in case the peer
    // does not take it.
    m_socket->disconnectFromHost();
    updateDeadline();
}

void ServerSocketHandler::onHttpResponseStreamWriterFinished(bool keepAlive)
{
    m_isWriting = false;
    updateReading();
    if (!keepAlive) {
        m_isClosing = true;
        QPointer<QTcpSocket> socket = m_socket;
        // The close waits for the next turn of the event loop, because this slot runs inside the
        // writer's own signal. The handler as context object cancels the call if it is destroyed
        // first, and the QPointer covers a socket that has gone by then.
        QTimer::singleShot(0, this, [socket]() {
            if (socket)
                socket->close();
        });
        return;
    }
    startNextResponse();
}

void ServerSocketHandler::onHttpRequestStreamReaderError()
{
    // Taken before the log is asked for admission, so the reason is collected even when it is not
    // printed.
    const QString reason = m_reader->takeRefusalReason();
    qint64 notLogged = 0;
    if (HttpRefusalLog::instance().admit(HttpRefusalLog::nowMs(), &notLogged)) {
        qCritical().noquote() << "HttpRequestStreamReader error occurred.";
        if (!reason.isEmpty())
            qWarning().noquote() << reason;
        if (notLogged > 0)
            qWarning().noquote() << notLogged << "refused requests before this one were not logged";
    }
    // A refused body is answered, after the responses before it, so that the client learns
    // why; a request whose head could not be read gets no answer.
    if (int const refusal = m_reader->refusalStatusCode(); refusal != 0 && !m_isClosing) {
        refuse(refusal);
        return;
    }
    closeSocket();
}

void ServerSocketHandler::onHttpResponseStreamWriterError()
{
    qCritical().noquote() << "HttpResponseStreamWriter error occured.";
    closeSocket();
}

void ServerSocketHandler::closeSocket()
{
    // Set first, because close() can raise disconnected before it returns, and whatever runs then
    // must see the connection as ending.
    m_isClosing = true;
    if (m_socket != nullptr)
        m_socket->close();
}

void ServerSocketHandler::onTcpSocketDisconnected()
{
    m_isClosing = true;
    m_deadlineTimer->stop();
    // This runs inside the reader's or the writer's own call when they close the socket, so they
    // are deleted later, never here.
    if (m_reader != nullptr) {
        disconnect(m_reader, nullptr, this, nullptr);
        m_reader->deleteLater();
        // Cleared now although the object lives a little longer: callers further up the stack,
        // such as startNextResponse after a failed start, carry on when this returns and test
        // these pointers.
        m_reader = nullptr;
    }
    if (m_writer != nullptr) {
        disconnect(m_writer, nullptr, this, nullptr);
        m_writer->deleteLater();
        m_writer = nullptr;
    }
    // The application may still answer one of these contexts before the deferred deletion runs.
    // Cut off here, such an answer no longer reaches this handler.
    const QList<HttpRequestContext*> contexts
        = findChildren<HttpRequestContext*>(QString(), Qt::FindDirectChildrenOnly);
    for (HttpRequestContext* context : contexts)
        disconnect(context, &HttpRequestContext::responseReady, this,
            &ServerSocketHandler::onHttpRequestContextResponseReady);
    m_pending.clear();
    disconnect(m_socket, nullptr, this, nullptr);
    deleteLater();
}

} // namespace http_server_core_impl
