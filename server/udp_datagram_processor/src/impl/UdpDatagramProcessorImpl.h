#pragma once

#include "server/udp_datagram_processor/src/impl/UdpLogThrottle.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>

#include <atomic>
#include <functional>

class HostPort;
class NetworkMessageStatistician;
class QNetworkDatagram;
class QUdpSocket;
class UserIntercomSummary;
class UserToRoomRelationSet;

namespace client_server_protocol {
class NetworkMessage;
class TransmitAudioFrameCommand;
class TransmitOpusFrameCommand;
class UdpPingRequest;
} // namespace client_server_protocol

namespace udp_datagram_processor_impl {

class UdpConnection;
class UdpConnectionPool;
class UdpDatagramDispatcher;

/// The relay's worker: owns the UDP socket, the connections, the dispatcher and the UDP message
/// statistics, answers pings and relays intercom audio. Everything runs on the thread it lives
/// on; it is reached from elsewhere only by posted calls.
class UdpDatagramProcessorImpl : public QObject
{
    Q_OBJECT

public:
    /// A call posted to the worker with copies of its arguments.
    using PostedCall = std::function<void(UdpDatagramProcessorImpl*)>;

    UdpDatagramProcessorImpl();
    ~UdpDatagramProcessorImpl() override;

    /// Any thread: queues the call; runPostedCalls() must be invoked afterwards on the worker's
    /// thread. The queue is a lock-free list, whose atomic hand-over also orders the call's
    /// copied arguments before their use for ThreadSanitizer, which Qt's event queue does not.
    void enqueuePostedCall(PostedCall&& call);
    /// Runs every queued call, oldest first.
    Q_INVOKABLE void runPostedCalls();

    /// Rebinds the socket; a failed bind ends the application's event loop with exit code 1.
    void restartUdpListener(const HostPort& hostPort);
    void onUserSessionCreated(
        qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash);
    void onUserSessionIsAboutToBeDestroyed(const QByteArray& userSessionId);
    void onUserSessionUserIntercomSummaryChanged(
        const QByteArray& userSessionId, const UserIntercomSummary& summary);
    void onUserSessionIsVoiceEchoEnabledChanged(const QByteArray& userSessionId, bool isEnabled);
    void onUserSessionUdpCryptKeyChanged(
        const QByteArray& userSessionId, const QByteArray& udpCryptKey);
    void onUserToRoomRelationsChanged(const UserToRoomRelationSet& relations);

    /// Reads and handles every pending datagram.
    void onReadyRead();
    /// Takes one received datagram through the checks and hands its message to its handler.
    void processDatagram(const QNetworkDatagram& datagram);
    /// Seals the message for the receiver and sends it from the local address of the cause.
    void sendNetworkMessage(const client_server_protocol::NetworkMessage* message,
        const QNetworkDatagram& cause, UdpConnection* receiver);

    void handle(const client_server_protocol::UdpPingRequest* request, UdpConnection* sender,
        const QNetworkDatagram& datagram);
    void handle(const client_server_protocol::TransmitAudioFrameCommand* command,
        UdpConnection* sender, const QNetworkDatagram& datagram);
    void handle(const client_server_protocol::TransmitOpusFrameCommand* command,
        UdpConnection* sender, const QNetworkDatagram& datagram);

    void onSocketError(QAbstractSocket::SocketError error);

    UdpConnectionPool* udpConnectionPool() const { return m_pool; }
    NetworkMessageStatistician* statistician() const { return m_statistician; }
    QUdpSocket* socket() const { return m_socket; }

private:
    /// The message frame written once, sealed for each receiver that can be reached.
    void sendMessageFrame(
        const QByteArray& messageFrame, const QNetworkDatagram& cause, UdpConnection* receiver);
    void relayAudio(const client_server_protocol::NetworkMessage& event,
        const QList<UdpConnection*>& receivers, const QNetworkDatagram& cause);

    struct PostedCallNode
    {
        PostedCall m_call;
        PostedCallNode* m_next = nullptr;
    };
    std::atomic<PostedCallNode*> m_postedCalls { nullptr };
    UdpConnectionPool* m_pool;
    UdpDatagramDispatcher* m_dispatcher;
    QUdpSocket* m_socket;
    NetworkMessageStatistician* m_statistician;
    UdpLogThrottle m_unknownHashLog;
    UdpLogThrottle m_invalidKeyLog;
    UdpLogThrottle m_shortPayloadLog;
};

} // namespace udp_datagram_processor_impl
