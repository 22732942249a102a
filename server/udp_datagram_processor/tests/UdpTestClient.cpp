/*
 * Builds and opens encrypted datagrams as a client would. Sealing packs the session id and message
 * frame into an argument list, encrypts it, then puts the session id's hash in front, unencrypted.
 * Opening expects the encrypted part alone, without that outer list, so it does not undo sealing
 * directly.
 */
#include "server/udp_datagram_processor/tests/UdpTestClient.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "qtaux_network/src/AesCrypt.h"
#include "serialization/src/ArgList.h"

#include <QRandomGenerator>

namespace udp_test {

QByteArray randomCryptKey()
{
    QByteArray key(32, Qt::Uninitialized);
    // Eight 32-bit words cover exactly the 32 bytes; the two sizes must change together, as the
    // buffer starts uninitialized.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(key.data()), 8);
    return key;
}

UdpSessionCredentials UdpSessionCredentials::generate(qint64 userId)
{
    UdpSessionCredentials credentials;
    credentials.m_userId = userId;
    credentials.m_userSessionId = QByteArray(32, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(
        reinterpret_cast<quint32*>(credentials.m_userSessionId.data()), 8);
    credentials.m_userSessionIdHash
        = client_server_protocol::NetworkMessage::userSessionIdHash(credentials.m_userSessionId);
    credentials.m_udpCryptKey = randomCryptKey();
    return credentials;
}

QByteArray innerPlaintext(const QByteArray& userSessionId, const QByteArray& messageFrame)
{
    ArgList inner;
    inner.appendByteArray(userSessionId);
    inner.appendByteArray(messageFrame);
    return inner.data();
}

QByteArray outerDatagram(const QByteArray& userSessionIdHash, const QByteArray& sealedPayload)
{
    ArgList outer;
    outer.appendByteArray(userSessionIdHash);
    outer.appendByteArray(sealedPayload);
    return outer.data();
}

QByteArray sealDatagram(
    const UdpSessionCredentials& credentials, const client_server_protocol::NetworkMessage& message)
{
    AesCrypt crypt;
    crypt.setPaddingEnabled(false);
    const QByteArray sealed
        = crypt.encrypt(innerPlaintext(credentials.m_userSessionId, message.toByteArray(false)),
            credentials.m_udpCryptKey);
    return outerDatagram(credentials.m_userSessionIdHash, sealed);
}

OpenedDatagram openDatagram(const QByteArray& datagram, const QByteArray& udpCryptKey)
{
    OpenedDatagram opened;
    AesCrypt crypt;
    crypt.setPaddingEnabled(false);
    ArgList inner;
    QByteArray messageFrame;
    // The checks run left to right, so arguments are read only once the list has parsed. Positions
    // mirror innerPlaintext(): 0 is the session id, 1 the frame. If only the frame cannot be read,
    // the id is already set while the message stays null.
    if (!ArgList::fromByteArray(crypt.decrypt(datagram, udpCryptKey), &inner)
        || !inner.getByteArray(0, &opened.m_userSessionId)
        || !inner.getByteArray(1, &messageFrame)) {
        return opened;
    }
    // The shared pointer takes ownership of the decoded message.
    opened.m_message.reset(
        client_server_protocol::NetworkMessage::createFromByteArray(messageFrame));
    return opened;
}

} // namespace udp_test
