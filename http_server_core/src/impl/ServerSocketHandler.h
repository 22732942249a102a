#pragma once

#include "http_server_core/src/HttpRequest.h"
#include "http_server_core/src/HttpRequestContext.h"
#include "http_server_core/src/HttpServer.h"

#include <QElapsedTimer>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

class GreenTimer;

namespace http_server_core_impl {

class HttpRequestStreamReader;
class HttpResponseStreamWriter;

/// One connection: reads its requests, hands each to the application as a context and writes the
/// responses back in request order, one whole response at a time. It has no parent and ends
/// itself when the socket disconnects, or when its peer misses one of the server's deadlines.
class ServerSocketHandler : public QObject
{
    Q_OBJECT

public:
    /// Responses of one connection that may wait to be written; past it the connection is not
    /// read, so a peer that sends requests without reading answers holds no more than these.
    /// No further request is begun either while a response is still being written.
    static constexpr int MaxPendingResponses = 4;

    ServerSocketHandler(QTcpSocket* socket, HttpServer* server);
    ~ServerSocketHandler() override;

    /// Responses waiting behind the one being written, answered or not.
    qsizetype pendingResponseCount() const { return m_pending.size(); }

signals:
    void httpRequest(HttpRequestContext* context);

private slots:
    void onTcpSocketDisconnected();
    void onHttpRequestStreamReaderHttpRequestReady(HttpRequest* request);
    void onHttpRequestRequestBodyReadyRead();
    void onHttpResponseStreamWriterFinished(bool keepAlive);
    void onHttpRequestContextResponseReady();
    void onHttpRequestStreamReaderError();
    void onHttpResponseStreamWriterError();
    void onDeadline();
    void onBytesWritten();

private:
    struct PendingResponse
    {
        QPointer<HttpRequestContext> context;
        bool isReady = false;
        // Set instead of a context: the refusal that ends the connection in this place.
        int refusalStatusCode = 0;
    };

    void startNextResponse();
    void updateReading();
    void refuse(int statusCode);
    void writeClosingResponse(int statusCode);
    void closeSocket();
    /// Runs the one deadline that fits where the connection stands now; a deadline already
    /// running for the same stage of the same request goes on.
    void updateDeadline();

    // The server does not own its connections and may go first.
    QPointer<HttpServer> m_server;
    QTcpSocket* m_socket = nullptr;
    HttpRequestStreamReader* m_reader = nullptr;
    HttpResponseStreamWriter* m_writer = nullptr;
    // Contexts in request order; a response waits here until those before it are written.
    QList<PendingResponse> m_pending;
    bool m_isWriting = false;
    bool m_isClosing = false;

    /// Whether bytes wait to go to the peer: a response being written, or a last answer.
    bool isSending() const;

    enum class Deadline { None, Head, Body, Idle, Write };
    HttpServer::Deadlines m_deadlines;
    GreenTimer* m_deadlineTimer = nullptr;
    QElapsedTimer m_deadlineClock; // restarted, for the write, by every byte the peer takes
    Deadline m_deadline = Deadline::None;
    quint64 m_deadlineRequest = 0;
};

} // namespace http_server_core_impl
