/*
 * Drives the relay's worker directly, so that a test can look at its connection pool, replay
 * windows and statistician between datagrams without another thread at work. Tests add sessions,
 * send datagrams from peers over the loopback interface and wait for ping answers. Those waits
 * also let the relay handle its datagrams, since its socket depends on the same event loop. An
 * answer shows that what the same peer sent earlier has been handled, which is how a test can tell
 * that a datagram had no effect.
 */
#include "server/udp_datagram_processor/src/impl/UdpDatagramProcessorImpl.h"

#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/UdpPingRequest.h"
#include "client_server_protocol/src/voip/TransmitOpusFrameCommand.h"
#include "foundation/misc/src/HostPort.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "qtaux_network/src/AesCrypt.h"
#include "server/src/NetworkMessageStatistician.h"
#include "server/udp_datagram_processor/src/impl/UdpConnection.h"
#include "server/udp_datagram_processor/src/impl/UdpConnectionPool.h"
#include "server/udp_datagram_processor/tests/UdpTestPeer.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QUdpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace client_server_protocol;
using udp_datagram_processor_impl::UdpConnection;
using udp_datagram_processor_impl::UdpDatagramProcessorImpl;
using udp_test::UdpSessionCredentials;
using udp_test::UdpTestPeer;

namespace {

// The worker on the test's own thread, where its socket is served by the test's event loop.
class UdpDatagramProcessorImplTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, which is read back from the socket afterwards.
        m_impl.restartUdpListener(HostPort(QStringLiteral("127.0.0.1"), 0));
        m_relayPort = m_impl.socket()->localPort();
        ASSERT_NE(m_relayPort, 0);
    }

    // Creation comes first, because the key and the summary name the session only by its id. The
    // session talks in the given rooms and listens in none.
    UdpSessionCredentials addSession(qint64 userId, const FlatSet<qint64>& talkRoomIds = {})
    {
        const UdpSessionCredentials credentials = UdpSessionCredentials::generate(userId);
        m_impl.onUserSessionCreated(
            userId, credentials.m_userSessionId, credentials.m_userSessionIdHash);
        m_impl.onUserSessionUdpCryptKeyChanged(
            credentials.m_userSessionId, credentials.m_udpCryptKey);
        m_impl.onUserSessionUserIntercomSummaryChanged(
            credentials.m_userSessionId, UserIntercomSummary(userId, {}, talkRoomIds, {}, {}));
        return credentials;
    }

    UdpConnection* connectionOf(const UdpSessionCredentials& credentials)
    {
        return m_impl.udpConnectionPool()->findUdpConnectionByUserSessionId(
            credentials.m_userSessionId);
    }

    // Declared before the worker and so destroyed after it: lines logged while the worker is built
    // or torn down are captured too.
    test_support::LogCapture m_log;
    UdpDatagramProcessorImpl m_impl;
    quint16 m_relayPort = 0;
};

TEST_F(UdpDatagramProcessorImplTest, CountsEveryDecodedMessageAndIgnoresOtherTypes)
{
    UdpTestPeer peer(addSession(5));
    // This message type decodes but is not served over UDP: it is counted and gets no answer, so
    // the single datagram coming back belongs to request 2.
    peer.send(TcpPingRequest(1, 1700000000000, 12), m_relayPort);
    peer.send(UdpPingRequest(2), m_relayPort);
    ASSERT_TRUE(peer.waitForDatagrams(1));
    const auto* response = peer.message<UdpPingResponse>(0);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->requestId(), 2);

    m_impl.statistician()->dump();
    const QStringList dumps = m_log.texts(QtDebugMsg).filter("[UDP] NetworkMessageStatistician[");
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_TRUE(dumps.first().contains("TcpPingRequest:1:")) << dumps.first().toStdString();
    EXPECT_TRUE(dumps.first().contains("UdpPingRequest:1:")) << dumps.first().toStdString();
}

TEST_F(UdpDatagramProcessorImplTest, FrameWithoutReceiversHandsOutNoStreamNumber)
{
    UdpTestPeer silentTalker(addSession(1));
    UdpTestPeer talker(addSession(2, { 10 }));
    UdpTestPeer pinger(addSession(3));
    // Room -1 addresses all talk rooms of the sender, and this one has none.
    silentTalker.send(TransmitOpusFrameCommand(-1, OrlimoAudioFrame("x", 1, 1)), m_relayPort);
    // A talk room without listeners: no receivers either.
    talker.send(TransmitOpusFrameCommand(10, OrlimoAudioFrame("x", 1, 1)), m_relayPort);
    // Datagrams of one socket are handled in order, but not across sockets: pass both frames
    // through the same one before the answer that says they were handled.
    silentTalker.send(UdpPingRequest(1), m_relayPort);
    talker.send(UdpPingRequest(1), m_relayPort);
    ASSERT_TRUE(silentTalker.waitForDatagrams(1));
    ASSERT_TRUE(talker.waitForDatagrams(1));

    // Numbers come from one counter: a number handed out for those frames would be older than
    // the fresh one taken here.
    const qint32 fresh = connectionOf(pinger.credentials())->ssrcByRoomId(0);
    // With 1 as the fresh number these are 2 and 3. A room keeps the number it was first given, so
    // one drawn for a dropped frame would come back here and be lower than the fresh one.
    EXPECT_EQ(connectionOf(silentTalker.credentials())->ssrcByRoomId(-1), fresh + 1);
    EXPECT_EQ(connectionOf(talker.credentials())->ssrcByRoomId(10), fresh + 2);
}

TEST_F(UdpDatagramProcessorImplTest, KeyRenewalForgetsTheReplayWindow)
{
    const UdpSessionCredentials credentials = addSession(5);
    UdpTestPeer peer(credentials);
    peer.send(UdpPingRequest(1), m_relayPort);
    ASSERT_TRUE(peer.waitForDatagrams(1));
    // The one vector is that of the ping.
    EXPECT_EQ(connectionOf(credentials)->replayWindow().size(), 1);
    // Called on the worker's own thread, so the change is in effect when the call returns.
    m_impl.onUserSessionUdpCryptKeyChanged(credentials.m_userSessionId, udp_test::randomCryptKey());
    EXPECT_EQ(connectionOf(credentials)->replayWindow().size(), 0);
}

TEST_F(UdpDatagramProcessorImplTest, CompressedMessageMayNotAnnounceMoreThanATcpFrameCarries)
{
    UdpTestPeer peer(addSession(5));
    // Builds a compressed frame by hand: 0x7F00 and the message type, both little-endian, then the
    // compressed body without the first two bytes of the plain frame.
    const auto compressedPing = [](int requestId, quint32 announcedSize) {
        QByteArray frame(4, '\0');
        qToLittleEndian<quint16>(0x7F00, frame.data());
        qToLittleEndian<quint16>(quint16(NetworkMessageType::UdpPingRequest), frame.data() + 2);
        QByteArray body = qCompress(UdpPingRequest(requestId).toByteArray(false).mid(2));
        // qCompress() puts the uncompressed size, big-endian, in front of its data. Overwriting
        // these four bytes changes the claim and leaves the data intact.
        qToBigEndian<quint32>(announcedSize, body.data());
        return frame + body;
    };
    const QByteArray bodyOfPing = UdpPingRequest(1).toByteArray(false).mid(2);
    // Seals a hand-built frame under the peer's own hash, id and key, so nothing but the frame
    // itself can be a reason to drop it.
    const auto send = [&](const QByteArray& frame) {
        AesCrypt crypt;
        peer.sendRaw(
            udp_test::outerDatagram(peer.credentials().m_userSessionIdHash,
                crypt.encrypt(udp_test::innerPlaintext(peer.credentials().m_userSessionId, frame),
                    peer.credentials().m_udpCryptKey)),
            m_relayPort);
    };
    // The inflated size is only a hint to the decoder, which would decode all three; the relay
    // refuses a claim above 8 MiB before anything is reserved for it.
    send(compressedPing(1, 0x800001));
    send(compressedPing(2, quint32(bodyOfPing.size())));
    // 0x800000 is 8388608 bytes, exactly 8 MiB, and still accepted; the first claim is one byte
    // more.
    send(compressedPing(3, 0x800000));
    // One peer's datagrams are handled in order, so an answer to request 1 would have come first
    // and taken index 0.
    ASSERT_TRUE(peer.waitForDatagrams(2));
    ASSERT_NE(peer.message<UdpPingResponse>(0), nullptr);
    EXPECT_EQ(peer.message<UdpPingResponse>(0)->requestId(), 2);
    ASSERT_NE(peer.message<UdpPingResponse>(1), nullptr);
    EXPECT_EQ(peer.message<UdpPingResponse>(1)->requestId(), 3);
}

} // namespace
