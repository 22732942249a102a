/*
 * Tests the relay from the outside, through its facade and real datagrams on the loopback
 * interface, while it runs on a thread of its own. Session, key, summary and membership changes
 * reach that thread as posted calls, audio and pings through the socket. Tests therefore wait for
 * something they can observe: a log line, a ping answer, or a frame at another listener. To show
 * that a datagram was ignored, a test sends a ping after it from the same peer and checks that the
 * answer is the next thing to arrive.
 */
#include "server/udp_datagram_processor/src/UdpDatagramProcessor.h"

#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "client_server_protocol/src/diagnostics/ping/UdpPingRequest.h"
#include "client_server_protocol/src/voip/AudioFrameEvent.h"
#include "client_server_protocol/src/voip/OpusFrameEvent.h"
#include "client_server_protocol/src/voip/TransmitAudioFrameCommand.h"
#include "client_server_protocol/src/voip/TransmitOpusFrameCommand.h"
#include "foundation/misc/src/HostPort.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "qtaux_network/src/AesCrypt.h"
#include "serialization/src/ArgList.h"
#include "server/udp_datagram_processor/tests/UdpTestPeer.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TestNames.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <ostream>

using namespace client_server_protocol;
using udp_test::UdpSessionCredentials;
using udp_test::UdpTestPeer;

namespace {

constexpr qint64 TalkRoomId = 10;
constexpr qint64 OtherRoomId = 11;

// A port that was free a moment ago: the relay binds by port number, as the server gives it the
// port of its TCP listener.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    // Keeps an application-wide proxy from taking over the socket.
    probe.setProxy(QNetworkProxy::NoProxy);
    EXPECT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    // The number is read before the probe's destructor closes the socket and gives the port back.
    return probe.localPort();
}

// Holds the port without address sharing, as another program would.
class ExclusiveUdpPortHolder
{
public:
    ExclusiveUdpPortHolder()
    {
        // A plain socket without any reuse option, so that a second bind to its port fails.
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Zero-initialized, so the port is 0 and the kernel picks a free one in bind().
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // getsockname() overwrites the address with the one really bound, which is where the
        // chosen port comes from. If either call fails, m_port stays 0.
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~ExclusiveUdpPortHolder() { ::close(m_fd); }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// The payload has 13 bytes, one byte 0x78 and the 12 of the text. The timestamp follows from the
// sequence number: frame 1 has 960, frame 2 has 1920.
OrlimoAudioFrame opusFrame(quint16 sequenceNumber)
{
    return OrlimoAudioFrame(
        QByteArray("\x78opus-payload", 13), sequenceNumber, 960u * sequenceNumber);
}

class UdpDatagramProcessorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_processor = std::make_unique<UdpDatagramProcessor>(nullptr);
        // Posted before the relay thread has entered its loop: queued and run once it does.
        bindTo(freeUdpPort());
    }

    // restartUdpListener() only posts a call, so the log line is the sign that the socket is
    // bound. The port is part of the line: after a restart on another port, the line of the former
    // binding does not end the wait.
    void bindTo(quint16 port)
    {
        m_relayPort = port;
        m_processor->restartUdpListener(HostPort(QStringLiteral("127.0.0.1"), port));
        const QString bound = QStringLiteral("Successfully bound to 127.0.0.1:%1. Waiting for "
                                             "incoming datagrams.")
                                  .arg(port);
        // A failed assertion returns from this function alone; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(test_support::waitUntil([&] { return logged(bound); }));
    }

    /// A session known to the relay with its key; the peer has not sent anything yet.
    UdpTestPeer* addSession(qint64 userId, const FlatSet<qint64>& listenRoomIds = {},
        const FlatSet<qint64>& talkRoomIds = {})
    {
        // Three calls are posted and none is awaited. They run in posting order, which matters
        // because the key and the summary name the session only by its id and need it to exist.
        const UdpSessionCredentials credentials = UdpSessionCredentials::generate(userId);
        m_processor->onUserSessionCreated(
            userId, credentials.m_userSessionId, credentials.m_userSessionIdHash);
        m_processor->onUserSessionUdpCryptKeyChanged(
            credentials.m_userSessionId, credentials.m_udpCryptKey);
        m_processor->onUserSessionUserIntercomSummaryChanged(credentials.m_userSessionId,
            UserIntercomSummary(userId, listenRoomIds, talkRoomIds, {}, {}));
        // The peers are held by pointer, so those handed out stay valid when the vector grows,
        // until the fixture is destroyed.
        m_peers.push_back(std::make_unique<UdpTestPeer>(credentials));
        return m_peers.back().get();
    }

    void setMemberships(const QList<std::pair<qint64, qint64>>& userRoomPairs)
    {
        QList<UserToRoomRelation> relations;
        for (const auto& [userId, roomId] : userRoomPairs) {
            relations.append(UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
        }
        m_processor->onUserToRoomRelationsChanged(UserToRoomRelationSet(relations));
    }

    /// Sends a ping and waits for its answer, which also gives the relay the peer's address.
    void pingAndExpectAnswer(UdpTestPeer* peer, int requestId)
    {
        // The answer is expected at exactly this index. Anything else that arrives first, such as
        // an audio frame nobody should have sent, takes its place and fails the checks below.
        const int before = int(peer->datagrams().size());
        peer->send(UdpPingRequest(requestId), m_relayPort);
        ASSERT_TRUE(peer->waitForDatagrams(before + 1));
        const auto* response = peer->message<UdpPingResponse>(before);
        ASSERT_NE(response, nullptr);
        EXPECT_EQ(response->requestId(), requestId);
    }

    /// The relay thread logs while the test reads: the entries are searched in a const copy,
    /// which a range-for over LogCapture's own helpers would detach without its lock.
    int loggedCount(QtMsgType type, const QString& fragment) const
    {
        const QList<test_support::LogCapture::Entry> entries = m_log.entries();
        int count = 0;
        for (const test_support::LogCapture::Entry& entry : entries) {
            count += entry.type == type && entry.text.contains(fragment) ? 1 : 0;
        }
        return count;
    }
    bool logged(const QString& fragment) const
    {
        const QList<test_support::LogCapture::Entry> entries = m_log.entries();
        for (const test_support::LogCapture::Entry& entry : entries) {
            if (entry.text.contains(fragment)) {
                return true;
            }
        }
        return false;
    }

    // Declared first and so destroyed last: the relay thread may log until m_processor is gone.
    test_support::LogCapture m_log;
    std::unique_ptr<UdpDatagramProcessor> m_processor;
    std::vector<std::unique_ptr<UdpTestPeer>> m_peers;
    quint16 m_relayPort = 0;
};

TEST_F(UdpDatagramProcessorTest, PingSealedWithTheKeyOfTheKeyEventIsAnsweredFromTheRelaysPort)
{
    UdpTestPeer* peer = addSession(5);
    // The client learns its key from the event that the server sends over TCP.
    const std::unique_ptr<NetworkMessage> keyEvent(NetworkMessage::createFromByteArray(
        UdpCryptKeyChangedEvent(peer->credentials().m_udpCryptKey).toByteArray(false)));
    ASSERT_NE(keyEvent, nullptr);
    // The frame was built from this event type just above, so the type is known without a check.
    const QByteArray key = static_cast<UdpCryptKeyChangedEvent*>(keyEvent.get())->udpCryptKey();
    ASSERT_EQ(key.size(), 32);
    // From here on the peer seals with the key that went through the event's encoding; a key
    // damaged on the way would leave the ping unanswered.
    peer->credentials().m_udpCryptKey = key;

    peer->send(UdpPingRequest(4711), m_relayPort);
    ASSERT_TRUE(peer->waitForDatagrams(1));
    const QNetworkDatagram& reply = peer->datagrams().at(0);
    EXPECT_EQ(reply.senderAddress(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(reply.senderPort(), m_relayPort);
    // The sealed payload alone: 16 bytes of IV, then ciphertext as long as the plaintext.
    QByteArray innerSessionId;
    const auto* response = peer->message<UdpPingResponse>(0, &innerSessionId);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(innerSessionId, peer->credentials().m_userSessionId);
    EXPECT_EQ(response->requestId(), 4711);
    EXPECT_FALSE(response->error().hasError());
    // The sum is exact: padding, an authentication tag or an outer list around the payload would
    // make the reply longer.
    EXPECT_EQ(reply.data().size(),
        16 + udp_test::innerPlaintext(innerSessionId, response->toByteArray(false)).size());
}

// One way of sending a datagram that the relay has to ignore, with the ids of the pings that must
// be answered all the same.
struct DroppedDatagramCase
{
    const char* name;
    // Built for the peer's session; `other` is a second session known to the relay.
    QByteArray (*make)(const UdpSessionCredentials& own, const UdpSessionCredentials& other);
    // Sent this many times: a valid datagram sent twice is answered once.
    int sendCount;
    // Null when the row expects no particular log line.
    const char* logFragment;
    // Each row ends with 2, the id of the valid ping sent last.
    QList<int> answeredRequestIds;
    friend void PrintTo(const DroppedDatagramCase& row, std::ostream* out) { *out << row.name; }
};

// Takes the hash, the inner id and the key separately, so that a row can put one wrong value among
// otherwise right ones.
QByteArray sealWith(const QByteArray& hash, const QByteArray& sessionId, const QByteArray& key,
    const QByteArray& messageFrame)
{
    AesCrypt crypt;
    return udp_test::outerDatagram(
        hash, crypt.encrypt(udp_test::innerPlaintext(sessionId, messageFrame), key));
}

const DroppedDatagramCase kDroppedDatagramCases[] = {
    { "unknown hash",
        [](const UdpSessionCredentials& own, const UdpSessionCredentials&) {
            // The id and the key are right. The hash is the only way to the session and its key,
            // so nothing can be decrypted without a match.
            return sealWith(QByteArray(16, '\x01'), own.m_userSessionId, own.m_udpCryptKey,
                UdpPingRequest(1).toByteArray(false));
        },
        1, "UdpConnection not found by userSessionIdHash", { 2 } },
    { "sealed with another key",
        [](const UdpSessionCredentials& own, const UdpSessionCredentials&) {
            // Decrypting with the session's real key gives noise, in which the inner id does not
            // match.
            return sealWith(own.m_userSessionIdHash, own.m_userSessionId,
                udp_test::randomCryptKey(), UdpPingRequest(1).toByteArray(false));
        },
        1, nullptr, { 2 } },
    { "another session's id inside",
        [](const UdpSessionCredentials& own, const UdpSessionCredentials& other) {
            // The key is right and the payload decrypts, so only the comparison of the inner id
            // with the session found by the hash can stop this one.
            return sealWith(own.m_userSessionIdHash, other.m_userSessionId, own.m_udpCryptKey,
                UdpPingRequest(1).toByteArray(false));
        },
        1, nullptr, { 2 } },
    { "payload shorter than an IV",
        [](const UdpSessionCredentials& own, const UdpSessionCredentials&) {
            // One byte less than the 16 of an initialization vector.
            return udp_test::outerDatagram(own.m_userSessionIdHash, QByteArray(15, 'x'));
        },
        1, "Insufficient input data", { 2 } },
    { "payload missing",
        [](const UdpSessionCredentials& own, const UdpSessionCredentials&) {
            // The list is well formed but ends after the hash.
            ArgList outer;
            outer.appendByteArray(own.m_userSessionIdHash);
            return outer.data();
        },
        1, nullptr, { 2 } },
    { "not an argument list",
        [](const UdpSessionCredentials&, const UdpSessionCredentials&) {
            return QByteArray("\x18\xff\xff\xff\x7f", 5);
        },
        1, nullptr, { 2 } },
    { "hash element of another kind",
        [](const UdpSessionCredentials&, const UdpSessionCredentials&) {
            // A valid list whose first element is a number where the bytes of the hash belong.
            ArgList outer;
            outer.appendInt32(16);
            return outer.data();
        },
        1, nullptr, { 2 } },
    { "message frame that does not decode",
        [](const UdpSessionCredentials& own, const UdpSessionCredentials&) {
            // Hash, key and inner id are all right, so the datagram gets as far as the message
            // decoder.
            return sealWith(own.m_userSessionIdHash, own.m_userSessionId, own.m_udpCryptKey,
                QByteArray("\xff\xfe\x01", 3));
        },
        1, nullptr, { 2 } },
    { "compressed body announcing more than the decoder's limit",
        [](const UdpSessionCredentials& own, const UdpSessionCredentials&) {
            // Two bytes of 0x7F00, two of the message type and four of the announced size,
            // followed by 64 zero bytes as the body. The claim of 0xF0000000 is 4026531840 bytes,
            // or 3.75 GiB, against 64 really present.
            QByteArray frame(8, '\0');
            qToLittleEndian<quint16>(0x7F00, frame.data());
            qToLittleEndian<quint16>(quint16(NetworkMessageType::UdpPingRequest), frame.data() + 2);
            qToBigEndian<quint32>(0xF0000000u, frame.data() + 4);
            frame.append(QByteArray(64, '\0'));
            return sealWith(own.m_userSessionIdHash, own.m_userSessionId, own.m_udpCryptKey, frame);
        },
        1, nullptr, { 2 } },
    { "replayed ping",
        [](const UdpSessionCredentials& own, const UdpSessionCredentials&) {
            // The datagram is sealed once and the same bytes are sent twice, so both carry one
            // vector. The first is answered as request 1, the second is found in the replay
            // window.
            return udp_test::sealDatagram(own, UdpPingRequest(1));
        },
        2, nullptr, { 1, 2 } },
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UdpDroppedDatagramTest : public UdpDatagramProcessorTest,
                               public testing::WithParamInterface<DroppedDatagramCase>
{
};

TEST_P(UdpDroppedDatagramTest, GetsNoAnswerWhileTheNextValidPingDoes)
{
    const DroppedDatagramCase& row = GetParam();
    UdpTestPeer* peer = addSession(5);
    // A real second session, so that a row can name an id the relay knows. It must not receive
    // anything itself.
    UdpTestPeer* other = addSession(6);
    const QByteArray bytes = row.make(peer->credentials(), other->credentials());
    for (int i = 0; i < row.sendCount; ++i) {
        peer->sendRaw(bytes, m_relayPort);
    }
    // Awaited before the closing ping goes out, so the line cannot have been caused by that ping.
    if (row.logFragment) {
        ASSERT_TRUE(test_support::waitUntil([&] { return logged(row.logFragment); }));
    }
    // Datagrams from one socket are handled in order: the answer to this ping comes after
    // whatever the ones before it caused.
    peer->send(UdpPingRequest(2), m_relayPort);
    ASSERT_TRUE(peer->waitForDatagrams(int(row.answeredRequestIds.size())));
    QList<int> answered;
    // Goes through all datagrams received rather than the expected number, so an unwanted answer
    // shows up as an additional id in the list.
    for (int i = 0; i < peer->datagrams().size(); ++i) {
        const auto* response = peer->message<UdpPingResponse>(i);
        ASSERT_NE(response, nullptr);
        answered.append(response->requestId());
    }
    EXPECT_EQ(answered, row.answeredRequestIds);
    EXPECT_TRUE(other->datagrams().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, UdpDroppedDatagramTest, testing::ValuesIn(kDroppedDatagramCases),
    test_support::CaseName());

TEST_F(UdpDatagramProcessorTest, AcceptsElementsAfterTheSealedPayload)
{
    UdpTestPeer* peer = addSession(5);
    ArgList outer;
    // The sealed datagram is taken apart again and extended, so the new elements stand in the
    // outer list, outside the encrypted payload.
    ASSERT_TRUE(ArgList::fromByteArray(
        udp_test::sealDatagram(peer->credentials(), UdpPingRequest(3)), &outer));
    outer.appendByteArray("trailing");
    outer.appendInt32(9);
    peer->sendRaw(outer.data(), m_relayPort);
    ASSERT_TRUE(peer->waitForDatagrams(1));
    ASSERT_NE(peer->message<UdpPingResponse>(0), nullptr);
}

TEST_F(UdpDatagramProcessorTest, OnlyTheNewestKeyWorksAndASessionWithoutKeyIsSilent)
{
    UdpTestPeer* peer = addSession(5);
    pingAndExpectAnswer(peer, 1);
    const QByteArray oldKey = peer->credentials().m_udpCryptKey;
    const QByteArray newKey = udp_test::randomCryptKey();
    m_processor->onUserSessionUdpCryptKeyChanged(peer->credentials().m_userSessionId, newKey);
    // Sent while the peer still holds the old key, so it must stay unanswered.
    peer->send(UdpPingRequest(2), m_relayPort);
    peer->credentials().m_udpCryptKey = newKey;
    pingAndExpectAnswer(peer, 3);
    // The answers to pings 1 and 3. One to ping 2 would have come before that to ping 3 and failed
    // the request id check.
    EXPECT_EQ(peer->datagrams().size(), 2);

    // A session whose first key has not arrived yet.
    const UdpSessionCredentials keyless = UdpSessionCredentials::generate(8);
    // Only the creation is posted, without the key that addSession() would send after it, so the
    // ping below meets a session that cannot decrypt.
    m_processor->onUserSessionCreated(8, keyless.m_userSessionId, keyless.m_userSessionIdHash);
    UdpTestPeer keylessPeer(keyless);
    keylessPeer.send(UdpPingRequest(4), m_relayPort);
    EXPECT_TRUE(test_support::waitUntil([&] { return logged("Invalid crypt key size."); }));

    // A deleted session is unknown again.
    m_processor->onUserSessionIsAboutToBeDestroyed(peer->credentials().m_userSessionId);
    // Emptied so that the wait below needs a line logged after this point.
    m_log.clear();
    peer->send(UdpPingRequest(5), m_relayPort);
    EXPECT_TRUE(test_support::waitUntil(
        [&] { return logged("UdpConnection not found by userSessionIdHash"); }));
    EXPECT_EQ(peer->datagrams().size(), 2);
}

TEST_F(UdpDatagramProcessorTest, RelaysAudioToTheListenersOfTheTalkRoomsWithTheirStreamNumbers)
{
    UdpTestPeer* talker = addSession(1, {}, { TalkRoomId, OtherRoomId });
    UdpTestPeer* listenerA = addSession(2, { TalkRoomId });
    UdpTestPeer* listenerB = addSession(2, { TalkRoomId });
    UdpTestPeer* deaf = addSession(3);
    UdpTestPeer* outsider = addSession(4, { TalkRoomId });
    // Receiving takes both membership and listening. User 3 is a member of the talk room and
    // listens nowhere; user 4 listens there but belongs to room 99 only. User 2 meets both
    // conditions with two sessions.
    setMemberships({ { 1, TalkRoomId }, { 2, TalkRoomId }, { 3, TalkRoomId }, { 4, 99 } });
    // The relay can send audio only to an address it has learned, and a valid datagram teaches it.
    // The answer takes index 0 at each of these peers, so audio starts at index 1.
    for (UdpTestPeer* peer : { listenerA, listenerB, deaf, outsider }) {
        pingAndExpectAnswer(peer, 1);
    }

    // Room -1 stands for all talk rooms of the sender, here 10 and 11, while the next frame names
    // room 10 alone.
    talker->send(TransmitOpusFrameCommand(-1, opusFrame(1)), m_relayPort);
    talker->send(TransmitOpusFrameCommand(TalkRoomId, opusFrame(2)), m_relayPort);
    // Not a talk room of the sender: dropped.
    talker->send(TransmitOpusFrameCommand(55, opusFrame(3)), m_relayPort);
    // The old command names no room, so its frame goes to all talk rooms like one sent to -1.
    const OldOrlimoAudioFrame oldFrame(QByteArray("old-format"), 17, 1700000000000);
    talker->send(TransmitAudioFrameCommand(oldFrame), m_relayPort);

    for (UdpTestPeer* listener : { listenerA, listenerB }) {
        // The ping answer, frames 1 and 2, and the old-format frame. Frame 3 was sent before the
        // old-format one and would have taken index 3 had it been relayed.
        ASSERT_TRUE(listener->waitForDatagrams(4));
        QByteArray innerSessionId;
        const auto* all = listener->message<OpusFrameEvent>(1, &innerSessionId);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(innerSessionId, listener->credentials().m_userSessionId);
        EXPECT_EQ(all->senderUserId(), 1);
        EXPECT_EQ(all->audioFrame().rtpSequenceNumber(), 1);
        EXPECT_EQ(all->audioFrame().encodedData(), opusFrame(1).encodedData());
        EXPECT_EQ(all->audioFrame().rtpTimestamp(), 960u);
        const auto* single = listener->message<OpusFrameEvent>(2);
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(single->audioFrame().rtpSequenceNumber(), 2);
        // The stream to one room is numbered apart from the stream to all talk rooms, although
        // both come from the same sender and reach the same listener.
        EXPECT_NE(single->ssrc(), all->ssrc());
        const auto* old = listener->message<AudioFrameEvent>(3);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->senderUserId(), 1);
        // The old-format stream and the Opus stream to all talk rooms share one number.
        EXPECT_EQ(old->audioChannelId(), all->ssrc());
        EXPECT_EQ(old->audioFrame().encodedData(), QByteArray("old-format"));
        EXPECT_EQ(old->audioFrame().sequenceNumber(), 17);
        EXPECT_EQ(old->audioFrame().timestampUtcMillis(), 1700000000000);
    }
    // The second listener's stream numbers are the same: they belong to the sender.
    EXPECT_EQ(listenerA->message<OpusFrameEvent>(1)->ssrc(),
        listenerB->message<OpusFrameEvent>(1)->ssrc());

    // A member who does not listen and a listener who is no member get nothing; nor does the
    // talker, whose echo is off. A ping proves they would have had it by now.
    for (UdpTestPeer* peer : { deaf, outsider, talker }) {
        // Both listeners already have the last frame, so the relay has handled all of them. An
        // audio frame sent to one of these peers would arrive before the ping answer and take its
        // index.
        pingAndExpectAnswer(peer, 2);
    }
    EXPECT_EQ(deaf->datagrams().size(), 2);
    EXPECT_EQ(outsider->datagrams().size(), 2);
    // The talker had not pinged before, so it has one answer where the other two have two.
    EXPECT_EQ(talker->datagrams().size(), 1);

    // The talker is a member of the room already. To hear itself it also needs the echo switched
    // on and has to listen there, which takes two calls.
    m_processor->onUserSessionIsVoiceEchoEnabledChanged(
        talker->credentials().m_userSessionId, true);
    m_processor->onUserSessionUserIntercomSummaryChanged(talker->credentials().m_userSessionId,
        UserIntercomSummary(1, { TalkRoomId }, { TalkRoomId }, {}, {}));
    // The two changes reach the relay thread as posted calls, which a datagram sent at once may
    // overtake: the frame goes again until the echo shows they are in.
    bool echoed = false;
    for (int attempt = 0; attempt < 10 && !echoed; ++attempt) {
        talker->send(TransmitOpusFrameCommand(-1, opusFrame(4)), m_relayPort);
        // The ping answer is the first datagram, so a second one can only be the echo.
        echoed = talker->waitForDatagrams(2, 500);
    }
    ASSERT_TRUE(echoed);
    const auto* echo = talker->message<OpusFrameEvent>(1);
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->audioFrame().rtpSequenceNumber(), 4);
}

TEST_F(UdpDatagramProcessorTest, AudioFollowsAClientToANewAddressOnlyAfterItsFirstValidDatagram)
{
    UdpTestPeer* talker = addSession(1, {}, { TalkRoomId });
    UdpTestPeer* listener = addSession(2, { TalkRoomId });
    UdpTestPeer* neighbour = addSession(3, { TalkRoomId });
    setMemberships({ { 1, TalkRoomId }, { 2, TalkRoomId }, { 3, TalkRoomId } });
    pingAndExpectAnswer(listener, 1);
    pingAndExpectAnswer(neighbour, 1);
    // Both peers hold the listener's credentials but have sockets, and so ports, of their own: one
    // is the client after a change of address, the other a sender elsewhere.
    UdpTestPeer moved(listener->credentials());
    UdpTestPeer intruder(listener->credentials());

    // Each frame is awaited at the neighbour, which receives every one of them, so the listener's
    // sockets have had theirs by then as well.
    quint16 sequenceNumber = 0;
    // An assertion in a lambda leaves the lambda alone: a failed wait is recorded and the test
    // continues.
    const auto sendFrame = [&] {
        talker->send(TransmitOpusFrameCommand(-1, opusFrame(++sequenceNumber)), m_relayPort);
        // The neighbour has one ping answer and then one frame per call, so after the third call
        // it has four datagrams.
        ASSERT_TRUE(neighbour->waitForDatagrams(1 + sequenceNumber));
    };
    sendFrame();
    EXPECT_TRUE(listener->waitForDatagrams(2));

    // A datagram that decrypts with the listener's key but names another session, and a replay
    // of the listener's own datagram from elsewhere: neither moves the address.
    intruder.sendRaw(
        sealWith(listener->credentials().m_userSessionIdHash, talker->credentials().m_userSessionId,
            listener->credentials().m_udpCryptKey, UdpPingRequest(7).toByteArray(false)),
        m_relayPort);
    // Sealed once and kept, because a replay has to repeat the very same bytes, vector included.
    const QByteArray captured = udp_test::sealDatagram(listener->credentials(), UdpPingRequest(8));
    listener->sendRaw(captured, m_relayPort);
    // The answer shows that the original was handled and its vector recorded, so the copy sent
    // next from another port is certain to be the second.
    ASSERT_TRUE(listener->waitForDatagrams(3));
    intruder.sendRaw(captured, m_relayPort);
    sendFrame();
    EXPECT_TRUE(listener->waitForDatagrams(4));

    // Nothing valid has come from the new address yet, so this frame still has to go to the old
    // one.
    sendFrame();
    // The answers to pings 1 and 8 and the frames 1 to 3 make five.
    EXPECT_TRUE(listener->waitForDatagrams(5));
    EXPECT_TRUE(moved.datagrams().isEmpty());
    // The first valid datagram from the new address. Its answer takes index 0 there, and the frame
    // sent next takes index 1.
    pingAndExpectAnswer(&moved, 9);
    sendFrame();
    ASSERT_TRUE(moved.waitForDatagrams(2));
    const auto* frame = moved.message<OpusFrameEvent>(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->audioFrame().rtpSequenceNumber(), sequenceNumber);
    // Still five: frame 4 went to the new address instead of the old one, not to both.
    EXPECT_EQ(listener->datagrams().size(), 5);
    // Not even the replayed ping was answered at the address it came from.
    EXPECT_TRUE(intruder.datagrams().isEmpty());
}

TEST_F(UdpDatagramProcessorTest, FloodsOfUnknownHashesAndUnreachableReceiversLogAtMostALine)
{
    UdpTestPeer* talker = addSession(1, {}, { TalkRoomId });
    // Listeners that never sent a datagram: no address yet.
    addSession(2, { TalkRoomId });
    addSession(3, { TalkRoomId });
    setMemberships({ { 1, TalkRoomId }, { 2, TalkRoomId }, { 3, TalkRoomId } });
    // One datagram serves for all repetitions: no session has its hash, so it is dropped before a
    // key or a replay window, which belong to a session, could matter.
    const QByteArray unknown = sealWith(QByteArray(16, '\x02'), QByteArray(32, '\x03'),
        udp_test::randomCryptKey(), UdpPingRequest(1).toByteArray(false));
    // In rounds that the socket's receive buffer holds whole, each closed by an answered ping.
    quint16 sequenceNumber = 0;
    // Ten rounds of twenty pairs give 200 datagrams with an unknown hash and 200 frames for two
    // listeners that cannot be reached.
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 20; ++i) {
            talker->sendRaw(unknown, m_relayPort);
            talker->send(TransmitOpusFrameCommand(-1, opusFrame(++sequenceNumber)), m_relayPort);
        }
        // The answer shows that the relay has worked off the 40 datagrams of this round before the
        // next round adds its own.
        pingAndExpectAnswer(talker, round);
    }
    const int warnings = loggedCount(QtWarningMsg, "UdpConnection not found by userSessionIdHash");
    EXPECT_GE(warnings, 1);
    // One per interval of the throttle; a second only when the run straddles an interval's end.
    EXPECT_LE(warnings, 2);
    // A null string is contained in every text, so this counts critical lines whatever they say.
    EXPECT_EQ(loggedCount(QtCriticalMsg, QString()), 0);
}

TEST_F(UdpDatagramProcessorTest, RestartClosesTheFormerBindingAndBindsAgain)
{
    UdpTestPeer* peer = addSession(5);
    pingAndExpectAnswer(peer, 1);
    // Kept here because bindTo() overwrites m_relayPort.
    const quint16 formerPort = m_relayPort;
    // The relay still holds the former port while the new one is picked, so the two differ.
    bindTo(freeUdpPort());
    // The session and its key outlive the restart: nothing is added again before this ping.
    pingAndExpectAnswer(peer, 2);
    // The former port is free again, even for a socket that does not share it.
    QUdpSocket exclusive;
    exclusive.setProxy(QNetworkProxy::NoProxy);
    // Without address sharing the bind fails as long as another socket holds the port, so success
    // means that the relay has closed its former one.
    EXPECT_TRUE(
        exclusive.bind(QHostAddress::LocalHost, formerPort, QAbstractSocket::DontShareAddress));
}

TEST_F(UdpDatagramProcessorTest, StopsCleanlyWhileDatagramsArrive)
{
    UdpTestPeer* talker = addSession(1, {}, { TalkRoomId });
    UdpTestPeer* listener = addSession(2, { TalkRoomId });
    setMemberships({ { 1, TalkRoomId }, { 2, TalkRoomId } });
    pingAndExpectAnswer(listener, 1);
    // No frame is awaited, so the relay may well be in the middle of them when the processor is
    // destroyed.
    for (int i = 0; i < 500; ++i) {
        talker->send(TransmitOpusFrameCommand(-1, opusFrame(quint16(i))), m_relayPort);
    }
    // Returns only after the relay thread has ended, and with it the worker that owns the socket.
    m_processor.reset();
    // Nothing more arrives from a relay that is gone, and nothing crashed on the way.
    QUdpSocket probe;
    probe.setProxy(QNetworkProxy::NoProxy);
    // Succeeds only if the relay's socket is closed, which shows that the thread deleted its
    // worker on the way out.
    EXPECT_TRUE(
        probe.bind(QHostAddress::LocalHost, m_relayPort, QAbstractSocket::DontShareAddress));
}

TEST(UdpDatagramProcessorLifeTest, RelayThreadIsASiblingOfTheFacadeNamedAfterItsClass)
{
    QObject server;
    // The parent takes the facade with it if an assertion ends the test before the explicit
    // delete.
    auto* processor = new UdpDatagramProcessor(&server);
    // Direct children only, so a thread hanging below the facade would not be counted here.
    const QList<QThread*> threads = server.findChildren<QThread*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(threads.size(), 1);
    EXPECT_EQ(threads.first()->objectName(),
        QStringLiteral("udp_datagram_processor_impl::UdpDatagramProcessorThread"));
    EXPECT_TRUE(threads.first()->isRunning());
    EXPECT_TRUE(processor->findChildren<QThread*>().isEmpty());
    // The thread belongs to the server by parentage, yet it has to go together with the facade
    // rather than run on until the server is destroyed.
    delete processor;
    EXPECT_TRUE(server.findChildren<QThread*>().isEmpty());
}

TEST(UdpDatagramProcessorBindTest, PortHeldWithoutSharingEndsTheProcessWithExitCode1)
{
    // The child runs the binary anew instead of continuing from a fork, which would carry over a
    // process that earlier tests have used with several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The bind runs on the relay thread after restartUdpListener() has returned, so the main
    // thread enters the event loop and stays there until the failed bind ends the process. The
    // holder is declared first and keeps its port for all that time. The expected message leaves
    // the port open, since the kernel chose it.
    EXPECT_EXIT(
        {
            ExclusiveUdpPortHolder holder;
            UdpDatagramProcessor processor(nullptr);
            processor.restartUdpListener(HostPort(QStringLiteral("127.0.0.1"), holder.port()));
            std::exit(QCoreApplication::exec());
        },
        testing::ExitedWithCode(1), "Failed to bind UDP socket to: 127\\.0\\.0\\.1:[0-9]+");
}

} // namespace
