/*
 * Keeps three indexes over the same connection objects. Creation enters a connection in all of
 * them and deletion takes it out before freeing it, so lookups return borrowed pointers that are
 * valid until that session's deletion or the pool's end. A lookup that finds nothing gives null,
 * or an empty list for a user.
 */
#include "server/udp_datagram_processor/src/impl/UdpConnectionPool.h"

#include "server/udp_datagram_processor/src/impl/UdpConnection.h"

#include <QDebug>

namespace udp_datagram_processor_impl {

UdpConnectionPool::UdpConnectionPool(QObject* parent)
    : QObject(parent)
{ }

// Creation refuses a known session id, so this index holds each connection once and nothing is
// deleted twice.
UdpConnectionPool::~UdpConnectionPool() { qDeleteAll(m_byUserSessionId); }

void UdpConnectionPool::createUdpConnection(
    qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash)
{
    if (m_byUserSessionId.contains(userSessionId)) {
        qCritical() << "This UdpConnectionPool contains UdpConnection with given userSessionId";
        return;
    }
    auto* connection = new UdpConnection(userId, userSessionId, userSessionIdHash);
    m_byUserId.insert(userId, connection);
    m_byUserSessionId.insert(userSessionId, connection);
    m_byUserSessionIdHash.insert(userSessionIdHash, connection);
}

void UdpConnectionPool::deleteUdpConnectionByUserSessionId(const QByteArray& userSessionId)
{
    // Taking the entry yields null for an unknown id, which the check below relies on.
    UdpConnection* connection = m_byUserSessionId.take(userSessionId);
    if (!connection) {
        qCritical() << "UdpConnection not found by userSessionId";
        return;
    }
    // Only this connection's entry: another session can never share its hash in practice, but
    // an index entry that is not this connection's must not be dropped with it.
    const auto hashIt = m_byUserSessionIdHash.constFind(connection->userSessionIdHash());
    if (hashIt != m_byUserSessionIdHash.cend() && hashIt.value() == connection) {
        m_byUserSessionIdHash.erase(hashIt);
    }
    // Removes by key and value: a user with two sessions keeps the other one's entry.
    m_byUserId.remove(connection->userId(), connection);
    // Comes last, because the steps above still read the hash and user id from the connection.
    delete connection;
}

UdpConnection* UdpConnectionPool::findUdpConnectionByUserSessionId(
    const QByteArray& userSessionId) const
{
    return m_byUserSessionId.value(userSessionId, nullptr);
}

UdpConnection* UdpConnectionPool::findUdpConnectionByUserSessionIdHash(
    const QByteArray& userSessionIdHash) const
{
    return m_byUserSessionIdHash.value(userSessionIdHash, nullptr);
}

QList<UdpConnection*> UdpConnectionPool::udpConnectionsByUserId(qint64 userId) const
{
    return m_byUserId.values(userId);
}

} // namespace udp_datagram_processor_impl
