#pragma once

#include <QHostAddress>
#include <QString>

namespace tcp_connection_impl {

/// Byte counts and life times of one socket, written to the log when its worker goes.
class TcpSocketWorkerStats
{
public:
    explicit TcpSocketWorkerStats(const QHostAddress& peerAddress);

    void onDataSent(qint64 bytes);
    void onDataReceived(qint64 bytes);
    void onSocketDestroyed();
    /// Meant for after onSocketDestroyed().
    QString toStringForLog() const;

    qint64 sentBytes() const { return m_sentBytes; }
    qint64 receivedBytes() const { return m_receivedBytes; }
    const QHostAddress& peerAddress() const { return m_peerAddress; }

private:
    QHostAddress m_peerAddress;
    qint64 m_createdUtcMillis;
    qint64 m_sentBytes = 0;
    qint64 m_receivedBytes = 0;
    qint64 m_socketDestroyedUtcMillis = 0;
};

} // namespace tcp_connection_impl
