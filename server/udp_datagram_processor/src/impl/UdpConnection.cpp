#include "server/udp_datagram_processor/src/impl/UdpConnection.h"

#include <atomic>

namespace udp_datagram_processor_impl {

namespace {

// Shared by every connection of the process; the first number handed out is 1. Signed
// wrap-around of an atomic is defined, so the counter simply wraps after 2^31 - 1 streams.
std::atomic<qint32> g_lastSsrc { 0 };

} // namespace

UdpConnection::UdpConnection(
    qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash)
    : m_userId(userId)
    , m_userSessionId(userSessionId)
    , m_userSessionIdHash(userSessionIdHash)
    , m_userIntercomSummary(userId, {}, {}, {}, {})
{
    m_aesCrypt.setPaddingEnabled(false);
}

void UdpConnection::setClientAddress(const QHostAddress& address, quint16 port)
{
    m_clientAddress = address;
    m_clientPort = port;
}

void UdpConnection::setUdpCryptKey(const QByteArray& key)
{
    m_udpCryptKey = key;
    m_replayWindow.clear();
}

QByteArray UdpConnection::encryptData(const QByteArray& data)
{
    return m_aesCrypt.encrypt(data, m_udpCryptKey);
}

QByteArray UdpConnection::decryptData(const QByteArray& data)
{
    return m_aesCrypt.decrypt(data, m_udpCryptKey);
}

qint32 UdpConnection::ssrcByRoomId(qint64 roomId)
{
    const auto it = m_ssrcByRoomId.constFind(roomId);
    if (it != m_ssrcByRoomId.cend()) {
        return it.value();
    }
    const qint32 ssrc = g_lastSsrc.fetch_add(1, std::memory_order_relaxed) + 1;
    m_ssrcByRoomId.insert(roomId, ssrc);
    return ssrc;
}

} // namespace udp_datagram_processor_impl
