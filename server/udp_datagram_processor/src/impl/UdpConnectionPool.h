#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QObject>

namespace udp_datagram_processor_impl {

class UdpConnection;

/// Owns the relay's UDP connections and finds them by user session id, by its hash and by user.
/// Relay thread only.
class UdpConnectionPool : public QObject
{
public:
    explicit UdpConnectionPool(QObject* parent);
    ~UdpConnectionPool() override;

    /// Logs critical and changes nothing when the session id is already known.
    void createUdpConnection(
        qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash);
    /// Logs critical when the session id is unknown.
    void deleteUdpConnectionByUserSessionId(const QByteArray& userSessionId);

    UdpConnection* findUdpConnectionByUserSessionId(const QByteArray& userSessionId) const;
    UdpConnection* findUdpConnectionByUserSessionIdHash(const QByteArray& userSessionIdHash) const;
    /// The user's connections, in no defined order.
    QList<UdpConnection*> udpConnectionsByUserId(qint64 userId) const;
    qsizetype udpConnectionCount() const { return m_byUserSessionId.size(); }

private:
    QMultiHash<qint64, UdpConnection*> m_byUserId;
    QHash<QByteArray, UdpConnection*> m_byUserSessionId;
    QHash<QByteArray, UdpConnection*> m_byUserSessionIdHash;
};

} // namespace udp_datagram_processor_impl
