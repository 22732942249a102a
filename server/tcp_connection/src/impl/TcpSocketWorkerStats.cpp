/*
 * Keeps one socket's byte totals and two wall-clock stamps, taken at construction and in
 * onSocketDestroyed(), and joins them with the peer address into one log line.
 */
#include "server/tcp_connection/src/impl/TcpSocketWorkerStats.h"

#include "foundation/misc/src/DataSizeFormatter.h"
#include "foundation/prime/src/TimeUtil.h"

#include <QDateTime>

namespace tcp_connection_impl {

TcpSocketWorkerStats::TcpSocketWorkerStats(const QHostAddress& peerAddress)
    : m_peerAddress(peerAddress)
    , m_createdUtcMillis(QDateTime::currentMSecsSinceEpoch())
{ }

void TcpSocketWorkerStats::onDataSent(qint64 bytes) { m_sentBytes += bytes; }

void TcpSocketWorkerStats::onDataReceived(qint64 bytes) { m_receivedBytes += bytes; }

void TcpSocketWorkerStats::onSocketDestroyed()
{
    // Ends the uptime; another call would move the end.
    m_socketDestroyedUtcMillis = QDateTime::currentMSecsSinceEpoch();
}

QString TcpSocketWorkerStats::toStringForLog() const
{
    // Stamps of 1000 and 61000 give an uptime of 60000 ms; before onSocketDestroyed() the end is
    // still 0 and the difference negative.
    return QLatin1String("Peer: ") + m_peerAddress.toString() + QLatin1String(", Uptime: ")
        + TimeUtil::formatUptime(m_socketDestroyedUtcMillis - m_createdUtcMillis)
        + QLatin1String(", Sent: ") + DataSizeFormatter::format(m_sentBytes)
        + QLatin1String(", Received: ") + DataSizeFormatter::format(m_receivedBytes);
}

} // namespace tcp_connection_impl
