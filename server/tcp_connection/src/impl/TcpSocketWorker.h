#pragma once

#include "server/tcp_connection/src/impl/TcpFrameReader.h"
#include "server/tcp_connection/src/impl/TcpSocketWorkerStats.h"

#include <QByteArray>
#include <QObject>
#include <QSharedPointer>

#include <atomic>

class GreenTimer;
class QTcpSocket;

namespace client_server_protocol {
class NetworkMessage;
}

namespace tcp_connection_impl {

/// Does everything with one connection's socket: reads and cuts frames, decodes and encodes
/// messages, buffers and writes, enforces the ping time-out. Constructed on the main thread,
/// then lives on one worker thread (moved there with its socket) until it is deleted there.
class TcpSocketWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxDataFrameSize = 0x800000;
    static constexpr qsizetype MaxOutBufferSize = 0x2800000;
    static constexpr qint64 PingTimeoutMillis = 45000;
    static constexpr qint64 FlushRetryMillis = 100;
    /// How long a socket with unsent answers may take to deliver them once its worker is gone.
    static constexpr int LingerMillis = 5000;

    /// The ping time-out of the workers initialised from now on (PingTimeoutMillis for 0 or
    /// less); tests shorten it.
    static void setPingTimeoutMillis(qint64 millis);

    /// Takes the socket over as its child.
    explicit TcpSocketWorker(QTcpSocket* socket);
    ~TcpSocketWorker() override;

    /// Runs once on the worker thread, before anything else there.
    void init();
    void sendToClientWithDeletion(QSharedPointer<client_server_protocol::NetworkMessage> message);
    /// Closes the socket once everything queued so far is written.
    void closeAfterFlush();
    void onNetworkMessageCreated(QSharedPointer<client_server_protocol::NetworkMessage> message);
    void onPingTimeout();

    /// Bytes held for the peer: the worker's own and those the socket has not written yet.
    qsizetype pendingOutBytes() const;

signals:
    void networkMessageCreated(QSharedPointer<client_server_protocol::NetworkMessage> message);
    void disconnectedFromHost();

private slots:
    void onSocketReadyRead();
    void flushOutBuffer();
    void onSocketDisconnectedFromHost();

private:
    void closeIfFlushed();

    QTcpSocket* m_socket;
    TcpSocketWorkerStats m_stats;
    bool m_isCompressionAllowed = false;
    TcpFrameReader m_inBuffer;
    QByteArray m_outBuffer;
    qsizetype m_outBufferOffset = 0;
    GreenTimer* m_pingTimeoutTimer = nullptr;
    qint64 m_lastReadyReadUtcMillis = 0;
    bool m_isCloseAfterFlushRequested = false;

    static std::atomic<qint64> s_pingTimeoutMillis;
};

} // namespace tcp_connection_impl
