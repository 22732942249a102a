#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

namespace client_server_protocol {
class NetworkMessage;
}

namespace udp_test {

/// What a client knows of its session: the id, its hash and the current UDP crypt key.
struct UdpSessionCredentials
{
    qint64 m_userId = 0;
    QByteArray m_userSessionId;
    QByteArray m_userSessionIdHash;
    QByteArray m_udpCryptKey;

    /// A fresh random session id (32 bytes), its hash and a fresh key.
    static UdpSessionCredentials generate(qint64 userId);
};

/// 32 random bytes: a key as the server makes them.
QByteArray randomCryptKey();

/// The inner plaintext: the session id and the message frame, as an argument list.
QByteArray innerPlaintext(const QByteArray& userSessionId, const QByteArray& messageFrame);

/// A client-to-server datagram: the hash and the sealed payload, as an argument list.
QByteArray outerDatagram(const QByteArray& userSessionIdHash, const QByteArray& sealedPayload);

/// A datagram carrying the message, sealed the way a client seals it.
QByteArray sealDatagram(const UdpSessionCredentials& credentials,
    const client_server_protocol::NetworkMessage& message);

/// A server-to-client datagram opened with the key: the inner session id and the decoded
/// message, or a null message when it does not open or decode.
struct OpenedDatagram
{
    QByteArray m_userSessionId;
    std::shared_ptr<client_server_protocol::NetworkMessage> m_message;
};
OpenedDatagram openDatagram(const QByteArray& datagram, const QByteArray& udpCryptKey);

} // namespace udp_test
