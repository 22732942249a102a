#pragma once

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

class OrlimoServer;
class TcpConnection;
class UserSession;

namespace client_server_protocol {
class NetworkMessage;
class Response;
} // namespace client_server_protocol

/// Base of every request handler: one short-lived object per request, on the main thread.
///
/// The factory constructs it (the subclass keeps its own copy of the request) and calls init();
/// the caller connects responseCreated, then calls startAndDeleteLater(). The handler answers
/// exactly once through finalize(), which emits the response and schedules the handler's
/// deletion. The response passes to the receiver of responseCreated.
///
/// Synchronous handlers override handle(); handlers that wait for something override
/// startAndDeleteLater() and call finalize() once when the answer is known. One that raises
/// from startAndDeleteLater() (a storage failure) is deleted by the processor, which closes its
/// connection.
///
/// A handler that waits for password work calls setHoldsConnection() in its constructor: while
/// it has not answered, the processor keeps the later requests of its connection waiting, so
/// that they are answered after it, in order, as if it had answered at once. A handler that
/// waits for a mail or directory server must not: one slow peer would stall the connection.
/// A holding handler that makes no progress for a bounded time costs its connection (see
/// NetworkMessageProcessorImpl::MaxMillisWithoutProgress); one whose legitimate work can take
/// longer (many stretches in a row) calls noteProgress() as parts of it complete.
class RequestHandler : public QObject
{
    Q_OBJECT

public:
    RequestHandler();
    ~RequestHandler() override;

    /// Called by the factory right after construction. userId is -1 and userSessionId empty for
    /// requests served before login; connectionId is empty for web-API requests.
    void init(qint64 userId, OrlimoServer* server, const QByteArray& connectionId,
        const QByteArray& userSessionId);

    qint64 userId() const { return m_userId; }
    OrlimoServer* server() const { return m_server; }
    const QByteArray& connectionId() const { return m_connectionId; }
    const QByteArray& userSessionId() const { return m_userSessionId; }

    /// Null when the session id is empty or the session has gone meanwhile.
    UserSession* findRequesterSession() const;
    /// Null when the connection id is empty or the connection has closed meanwhile.
    TcpConnection* findRequesterConnection() const;
    /// Sends a copy to the requester's connection; nothing (and no log) when it has none.
    void sendToRequester(const client_server_protocol::NetworkMessage& message) const;

    /// Default: finalize(handle()).
    virtual void startAndDeleteLater();
    /// A new response owned by the caller; the default logs "Not implemented" and returns null.
    virtual client_server_protocol::Response* handle();

    /// Whether the handler opted in to holding its connection and has not answered yet.
    bool isHoldingConnection() const { return m_holdsConnection && !m_isFinalized; }
    /// Whether finalize() has run (the deletion is then scheduled).
    bool isFinalized() const { return m_isFinalized; }

signals:
    /// The one response of the request; the receiver owns it.
    void responseCreated(client_server_protocol::Response* response);
    /// After the answer went to the receiver of responseCreated (or was dropped), once.
    void finalized();
    /// A part of the work has completed; see noteProgress().
    void progressed();

protected:
    void setHoldsConnection() { m_holdsConnection = true; }
    /// Tells the processor that a holding handler is still getting on with its work.
    void noteProgress() { emit progressed(); }
    /// For a handler whose work is of use to its requester alone: should the requester's
    /// connection go before the answer, the handler is deleted unanswered, so that nothing keeps
    /// working or waiting for it. Nothing for a request without a connection.
    void endWhenRequesterGoes();

public slots:
    /// Emits a non-null response (a null one logs "response == nullptr") and deletes the
    /// handler later in both cases. Call it exactly once.
    void finalize(client_server_protocol::Response* response);
    /// Instead of finalize(), for a request that cannot be answered because the storage failed
    /// to read what it needs (logged where it raised): what was sent before goes out, then the
    /// requester's connection closes, so that its client learns the state afresh when it
    /// reconnects. The handler ends, and lets go of the connection, once the connection is gone.
    void finalizeByClosing();

private:
    qint64 m_userId = -1;
    OrlimoServer* m_server = nullptr;
    QByteArray m_connectionId;
    QByteArray m_userSessionId;
    bool m_isFinalized = false;
    bool m_holdsConnection = false;
};
