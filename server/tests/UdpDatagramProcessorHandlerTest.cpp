#include "server/src/UdpDatagramProcessorHandler.h"

#include "client_server_protocol/src/diagnostics/ping/UdpPingRequest.h"
#include "client_server_protocol/src/voip/OpusFrameEvent.h"
#include "client_server_protocol/src/voip/TransmitOpusFrameCommand.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "foundation/misc/src/HostPort.h"
#include "model/media_attachments/src/OrlimoAudioFrame.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/sessions_health/src/UserSessionDiagnosticSettings.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "server/src/UserSession.h"
#include "server/tests/SessionsServerFixture.h"
#include "server/udp_datagram_processor/src/UdpDatagramProcessor.h"
#include "server/udp_datagram_processor/tests/UdpTestPeer.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QUdpSocket>

#include <memory>

namespace sessions_test {
namespace {

using namespace client_server_protocol;
using udp_test::UdpSessionCredentials;
using udp_test::UdpTestPeer;

OrlimoAudioFrame opusFrame(quint16 sequenceNumber)
{
    return OrlimoAudioFrame(QByteArray("\x78opus", 5), sequenceNumber, 960u * sequenceNumber);
}

// A real relay on its own thread, fed only by the handler from the server's sessions and the
// engine's memberships; the test peers speak to it as clients do.
class UdpDatagramProcessorHandlerTest : public SessionsServerFixture
{
protected:
    void SetUp() override
    {
        SessionsServerFixture::SetUp();
        if (HasFatalFailure())
            return;
        alice = addUser(QStringLiteral("alice"));
        bob = addUser(QStringLiteral("bob"));
        carol = addUser(QStringLiteral("carol"));
        // Made before the handler: it hands the relay every membership at once.
        room = addPublicRoom({ alice, bob });

        m_processor = std::make_unique<UdpDatagramProcessor>(nullptr);
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        m_relayPort = probe.localPort();
        probe.close();
        m_processor->restartUdpListener(HostPort(QStringLiteral("127.0.0.1"), m_relayPort));
        ASSERT_TRUE(test_support::waitUntil(
            [&] { return m_log.contains(QStringLiteral("Waiting for incoming datagrams.")); }));
        new UdpDatagramProcessorHandler(m_processor.get(), server());
    }

    void TearDown() override
    {
        SessionsServerFixture::TearDown();
        m_processor.reset();
    }

    /// A session with its first UDP key, and a peer that holds what its client would.
    std::unique_ptr<UdpTestPeer> peerFor(UserSession* session)
    {
        EXPECT_TRUE(test_support::waitUntil([&] { return !session->udpCryptKey().isEmpty(); }));
        UdpSessionCredentials credentials;
        credentials.m_userId = session->userId();
        credentials.m_userSessionId = session->userSessionId();
        credentials.m_userSessionIdHash = session->userSessionIdHash();
        credentials.m_udpCryptKey = session->udpCryptKey();
        return std::make_unique<UdpTestPeer>(credentials);
    }

    /// A ping that is answered proves that the relay knows the session with this key, and
    /// that everything sent to the peer before has arrived.
    bool pingIsAnswered(UdpTestPeer* peer, int requestId)
    {
        const int before = int(peer->datagrams().size());
        peer->send(UdpPingRequest(requestId), m_relayPort);
        return test_support::waitUntil([&] {
            for (int i = before; i < peer->datagrams().size(); ++i) {
                const auto* response = peer->message<UdpPingResponse>(i);
                if (response && response->requestId() == requestId)
                    return true;
            }
            return false;
        });
    }

    int opusFrameCount(UdpTestPeer* peer)
    {
        int count = 0;
        for (int i = 0; i < peer->datagrams().size(); ++i) {
            if (peer->message<OpusFrameEvent>(i))
                ++count;
        }
        return count;
    }

    test_support::LogCapture m_log;
    std::unique_ptr<UdpDatagramProcessor> m_processor;
    quint16 m_relayPort = 0;
    qint64 alice = 0, bob = 0, carol = 0, room = 0;
};

TEST_F(UdpDatagramProcessorHandlerTest, TheRelayFollowsSessionsKeysSummariesAndMemberships)
{
    UserSession* aliceSession = createSession(alice);
    UserSession* bobSession = createSession(bob);
    UserSession* carolSession = createSession(carol);
    aliceSession->setUserIntercomSummary(UserIntercomSummary(alice, {}, { room }, {}, {}));
    bobSession->setUserIntercomSummary(UserIntercomSummary(bob, { room }, {}, {}, {}));
    carolSession->setUserIntercomSummary(UserIntercomSummary(carol, { room }, {}, {}, {}));
    auto aliceTalks = peerFor(aliceSession);
    auto bobListens = peerFor(bobSession);
    auto carolListens = peerFor(carolSession);
    for (UdpTestPeer* peer : { aliceTalks.get(), bobListens.get(), carolListens.get() })
        ASSERT_TRUE(pingIsAnswered(peer, 1));

    // Carol listens but is no member yet.
    aliceTalks->send(TransmitOpusFrameCommand(-1, opusFrame(1)), m_relayPort);
    ASSERT_TRUE(pingIsAnswered(bobListens.get(), 2));
    ASSERT_TRUE(pingIsAnswered(carolListens.get(), 2));
    EXPECT_EQ(opusFrameCount(bobListens.get()), 1);
    EXPECT_EQ(opusFrameCount(carolListens.get()), 0);

    engine()->userToRoomRelationEngine()->createUserToRoomRelation(
        UserToRoomRelation(carol, room, UserToRoomRelationProperties()));
    // The relay learns of the membership once the pass that wrote it has committed.
    spin(10);
    // The voice echo lets Alice hear herself; the other echo switches do not reach the relay.
    aliceSession->setUserSessionDiagnosticSettings(
        UserSessionDiagnosticSettings(true, false, false));
    aliceSession->setUserIntercomSummary(UserIntercomSummary(alice, { room }, { room }, {}, {}));
    aliceTalks->send(TransmitOpusFrameCommand(-1, opusFrame(2)), m_relayPort);
    ASSERT_TRUE(carolListens->waitForDatagrams(3));
    EXPECT_EQ(opusFrameCount(carolListens.get()), 1);
    ASSERT_TRUE(aliceTalks->waitForDatagrams(2));
    EXPECT_EQ(opusFrameCount(aliceTalks.get()), 1);

    // Switching another echo alone passes the unchanged voice echo again.
    aliceSession->setUserSessionDiagnosticSettings(
        UserSessionDiagnosticSettings(true, true, false));
    aliceTalks->send(TransmitOpusFrameCommand(-1, opusFrame(3)), m_relayPort);
    ASSERT_TRUE(aliceTalks->waitForDatagrams(3));
    EXPECT_EQ(opusFrameCount(aliceTalks.get()), 2);

    // A renewed key replaces the old one at the relay.
    aliceSession->regenerateUdpCryptKey();
    aliceTalks->credentials().m_udpCryptKey = aliceSession->udpCryptKey();
    EXPECT_TRUE(pingIsAnswered(aliceTalks.get(), 3));

    // A destroyed session is unknown to the relay.
    delete bobSession;
    m_log.clear();
    bobListens->send(UdpPingRequest(4), m_relayPort);
    EXPECT_TRUE(test_support::waitUntil([&] {
        return m_log.contains(QStringLiteral("UdpConnection not found by userSessionIdHash"));
    }));
}

} // namespace
} // namespace sessions_test
