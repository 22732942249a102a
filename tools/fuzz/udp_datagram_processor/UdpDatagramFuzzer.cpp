// Feeds arbitrary bytes to the relay's datagram handling. Random bytes rarely get past the
// cipher, so the first byte chooses how far in they go: as the whole datagram, as the plaintext
// sealed under a known session's key, or as the message frame inside a plaintext that names
// that session. Three sessions of the fuzzed one's room listen and talk there, so decoded audio
// frames are relayed (to the discard port of 127.0.0.1).
#include "server/udp_datagram_processor/src/impl/UdpDatagramProcessorImpl.h"

#include "foundation/misc/src/HostPort.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "qtaux_network/src/AesCrypt.h"
#include "server/udp_datagram_processor/src/impl/UdpConnection.h"
#include "server/udp_datagram_processor/src/impl/UdpConnectionPool.h"
#include "server/udp_datagram_processor/tests/UdpTestClient.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>

#include <cstdint>

using udp_datagram_processor_impl::UdpDatagramProcessorImpl;
using udp_test::UdpSessionCredentials;

namespace {

void silence(QtMsgType, const QMessageLogContext&, const QString&) { }

constexpr qint64 RoomId = 10;
constexpr quint16 DiscardPort = 9;

struct Relay
{
    Relay()
    {
        impl.restartUdpListener(HostPort(QStringLiteral("127.0.0.1"), 0));
        QList<UserToRoomRelation> relations;
        for (qint64 userId = 1; userId <= 3; ++userId) {
            const UdpSessionCredentials credentials = UdpSessionCredentials::generate(userId);
            impl.onUserSessionCreated(
                userId, credentials.m_userSessionId, credentials.m_userSessionIdHash);
            impl.onUserSessionUdpCryptKeyChanged(
                credentials.m_userSessionId, credentials.m_udpCryptKey);
            impl.onUserSessionUserIntercomSummaryChanged(credentials.m_userSessionId,
                UserIntercomSummary(userId, { RoomId }, { RoomId }, {}, {}));
            impl.udpConnectionPool()
                ->findUdpConnectionByUserSessionId(credentials.m_userSessionId)
                ->setClientAddress(QHostAddress(QHostAddress::LocalHost), DiscardPort);
            relations.append(UserToRoomRelation(userId, RoomId, UserToRoomRelationProperties()));
            if (userId == 1) {
                fuzzed = credentials;
            }
        }
        impl.onUserToRoomRelationsChanged(UserToRoomRelationSet(relations));
    }

    UdpDatagramProcessorImpl impl;
    UdpSessionCredentials fuzzed;
    AesCrypt crypt;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler(silence);
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Relay relay;
    if (size < 1) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray datagram;
    switch (data[0] % 3) {
    case 0:
        datagram = bytes;
        break;
    case 1:
        datagram = udp_test::outerDatagram(relay.fuzzed.m_userSessionIdHash,
            relay.crypt.encrypt(bytes, relay.fuzzed.m_udpCryptKey));
        break;
    default:
        datagram = udp_test::outerDatagram(relay.fuzzed.m_userSessionIdHash,
            relay.crypt.encrypt(udp_test::innerPlaintext(relay.fuzzed.m_userSessionId, bytes),
                relay.fuzzed.m_udpCryptKey));
        break;
    }
    QNetworkDatagram received(datagram);
    received.setSender(QHostAddress(QHostAddress::LocalHost), DiscardPort);
    relay.impl.processDatagram(received);
    return 0;
}
