#pragma once

#include "network_message_processor/src/RequestResult.h"
#include "permissions/src/Permission.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QtGlobal>

#include <memory>
#include <typeinfo>

class NetworkMessageStatistician;
class OrlimoServer;
class QTimer;
class RequestHandler;
class UserSession;

namespace client_server_protocol {
class NetworkMessage;
class Request;
} // namespace client_server_protocol

namespace network_message_processor_impl {

/// The work of NetworkMessageProcessor; see there. Main thread only.
///
/// While a request handler of a connection holds it (RequestHandler::setHoldsConnection), the
/// connection's later requests wait here and are processed in order once it has answered or
/// has gone. Other messages are not held, unless the connection has no session yet (behind a
/// login): they would only be refused for the want of one. A waiting message stays counted
/// against what its connection may have waiting (ReceivedMessageHold), so the connection's worker
/// stops reading at that bound and reads again as they drain: however many requests a client
/// pipelines, none is refused and the connection is not closed for them.
///
/// Every message ends in an answer or a close. One whose handling raises (a storage failure)
/// closes its connection after what was already sent to it, and the connection is served no
/// further: the exception goes on to the application's event dispatch, which abandons the pass,
/// and the client resynchronises on reconnecting. A connection whose waiting requests make no
/// progress for MaxMillisWithoutProgress gets one critical line and is closed, so that a fault
/// of a handler costs a reconnect, never a frozen client.
class NetworkMessageProcessorImpl : public QObject
{
    Q_OBJECT

public:
    /// How long (120 s) a connection's held requests may wait with no progress (its holding
    /// handler answered, a waiting request handled, or the handler noting progress) before the
    /// connection is closed. Above the longest legitimate hold: a login throttled for
    /// LoginThrottle::kMaxDelayMillis (30 s) behind a full password pool, and a page list or
    /// checksum of a room of a million messages read in steps while other clients take their
    /// turns; a long import notes progress per stretch. Checked every quarter of it, over the
    /// held connections only.
    static constexpr qint64 MaxMillisWithoutProgress = 120000;

    NetworkMessageProcessorImpl(OrlimoServer* server, QObject* parent);
    ~NetworkMessageProcessorImpl() override;

    OrlimoServer* server() const { return m_server; }
    NetworkMessageStatistician* statistician() const { return m_statistician; }

    RequestHandler* tryCreateRequestHandler(const client_server_protocol::Request& request) const;
    RequestHandler* tryCreateRequestHandler(const client_server_protocol::Request& request,
        qint64 userId, const QByteArray& userSessionId) const;
    Permission checkPermission(
        const client_server_protocol::NetworkMessage& message, qint64 userId) const;
    RequestResult handleStatelessRequest(
        const client_server_protocol::Request& request, qint64 userId) const;
    /// Requests waiting behind a holding handler, over all connections.
    int heldMessageCount() const;
    /// The handler that holds the connection, not yet answered; null when none does.
    RequestHandler* holdingHandler(const QByteArray& connectionId) const;
    /// Replaces MaxMillisWithoutProgress (tests); the sweep then runs every quarter of it.
    void setMaxMillisWithoutProgress(qint64 millis);

public slots:
    void onNetworkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);

private:
    /// A connection whose requests wait behind a handler, or that was closed for a fault; by
    /// connection id.
    struct HeldConnection
    {
        QPointer<TcpConnection> connection;
        /// Null once the handler has answered or gone.
        RequestHandler* holder = nullptr;
        /// The holder's class, for the line of a stall.
        const std::type_info* holderType = nullptr;
        struct Waiting
        {
            QSharedPointer<client_server_protocol::NetworkMessage> message;
            // Shared: the table's values are copyable; only the one in the table holds it.
            std::shared_ptr<ReceivedMessageHold> hold;
        };
        QList<Waiting> waiting;
        QMetaObject::Connection connectionGone;
        /// When the hold began or last made progress, on m_clock.
        qint64 progressMillis = 0;
        /// Closed by the server (a raise, a stall): nothing it still sends is served.
        bool isClosed = false;
    };

    void processMeasured(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);
    void processNetworkMessage(
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);
    /// Connects the handler's answer to the connection and starts it; holds the connection when
    /// the handler asks for it.
    void start(RequestHandler* handler, TcpConnection* connection);
    void hold(TcpConnection* connection, RequestHandler* handler);
    /// The connection's entry, made (and watched for the connection's end) when missing.
    HeldConnection& heldEntry(TcpConnection* connection);
    void holdBack(HeldConnection& held,
        const client_server_protocol::NetworkMessage& networkMessage, TcpConnection* connection);
    void release(const QByteArray& connectionId, const RequestHandler* handler);
    /// Processes the waiting requests in order until one holds the connection again.
    void processHeldMessages(const QByteArray& connectionId);
    /// Closes the connection after what was sent to it, drops what waits and serves nothing it
    /// sends from now on.
    void closeConnection(HeldConnection& held);
    /// Closes the held connections that made no progress within the bound.
    void closeStalledConnections();
    /// A granted message that no request handler serves: its static handler, or "Unhandled case".
    void dispatchToStaticHandler(const client_server_protocol::NetworkMessage& networkMessage,
        UserSession* session, TcpConnection* connection);

    OrlimoServer* m_server;
    NetworkMessageStatistician* m_statistician;
    QHash<QByteArray, HeldConnection> m_heldConnections;
    QElapsedTimer m_clock;
    qint64 m_maxMillisWithoutProgress = MaxMillisWithoutProgress;
    /// Runs while any connection is held.
    QTimer* m_stallSweep;
};

} // namespace network_message_processor_impl
