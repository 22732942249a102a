// One talker's Opus frames through the relay's datagram handling on the calling thread (as on
// the relay thread): decryption, checks, receiver selection, sealing per listener and the
// write to a real socket. The listeners' address is one socket on 127.0.0.1 that nobody reads,
// so the kernel drops what overflows its buffer, as it would for a slow client.
#include "server/udp_datagram_processor/src/impl/UdpDatagramProcessorImpl.h"

#include "client_server_protocol/src/voip/TransmitOpusFrameCommand.h"
#include "foundation/misc/src/HostPort.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "server/udp_datagram_processor/src/impl/UdpConnection.h"
#include "server/udp_datagram_processor/src/impl/UdpConnectionPool.h"
#include "server/udp_datagram_processor/tests/UdpTestClient.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

using namespace client_server_protocol;
using udp_datagram_processor_impl::UdpDatagramProcessorImpl;
using udp_test::UdpSessionCredentials;

namespace {

constexpr qint64 RoomId = 10;

void relayOpusFrames(benchmark::State& state)
{
    const int listenerCount = int(state.range(0));
    QUdpSocket sink;
    sink.setProxy(QNetworkProxy::NoProxy);
    sink.bind(QHostAddress::LocalHost, 0);
    UdpDatagramProcessorImpl impl;
    impl.restartUdpListener(HostPort(QStringLiteral("127.0.0.1"), 0));

    QList<UserToRoomRelation> relations;
    UdpSessionCredentials talker;
    for (int i = 0; i <= listenerCount; ++i) {
        const qint64 userId = i + 1;
        const UdpSessionCredentials credentials = UdpSessionCredentials::generate(userId);
        impl.onUserSessionCreated(
            userId, credentials.m_userSessionId, credentials.m_userSessionIdHash);
        impl.onUserSessionUdpCryptKeyChanged(
            credentials.m_userSessionId, credentials.m_udpCryptKey);
        const FlatSet<qint64> room { RoomId };
        impl.onUserSessionUserIntercomSummaryChanged(credentials.m_userSessionId,
            i == 0 ? UserIntercomSummary(userId, {}, room, {}, {})
                   : UserIntercomSummary(userId, room, {}, {}, {}));
        impl.udpConnectionPool()
            ->findUdpConnectionByUserSessionId(credentials.m_userSessionId)
            ->setClientAddress(QHostAddress(QHostAddress::LocalHost), sink.localPort());
        relations.append(UserToRoomRelation(userId, RoomId, UserToRoomRelationProperties()));
        if (i == 0) {
            talker = credentials;
        }
    }
    impl.onUserToRoomRelationsChanged(UserToRoomRelationSet(relations));

    // Every datagram needs a fresh IV, or the replay window drops it: seal a batch up front.
    constexpr int BatchSize = 4096;
    QList<QNetworkDatagram> batch;
    const QByteArray opusPacket(80, '\x78');
    for (int i = 0; i < BatchSize; ++i) {
        QNetworkDatagram datagram(udp_test::sealDatagram(talker,
            TransmitOpusFrameCommand(-1, OrlimoAudioFrame(opusPacket, quint16(i), 960u * i))));
        datagram.setSender(QHostAddress(QHostAddress::LocalHost), 40000);
        batch.append(datagram);
    }
    int next = 0;
    for (auto _ : state) {
        if (next == BatchSize) {
            state.PauseTiming();
            impl.onUserSessionUdpCryptKeyChanged(talker.m_userSessionId, talker.m_udpCryptKey);
            next = 0;
            state.ResumeTiming();
        }
        impl.processDatagram(batch.at(next++));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["relayed_datagrams_per_s"] = benchmark::Counter(
        double(state.iterations()) * listenerCount, benchmark::Counter::kIsRate);
}

BENCHMARK(relayOpusFrames)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
