// The intercom handlers through the real processor of a real server on loopback: the declared
// rooms filtered by the intercom permissions, the summaries of room peers, the VoIP token and
// the camera snapshot relay.

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/user_intercom/SetUserIntercomSummaryRequest.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummariesRequest.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummariesResponse.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummaryChangedEvent.h"
#include "client_server_protocol/src/video/CameraSnapshotBroadcast.h"
#include "client_server_protocol/src/voip/SetVoIPDeviceTokenRequest.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "network_message_processor/intercom/src/impl/SetUserIntercomSummaryRequestHandler.h"
#include "network_message_processor/intercom/src/impl/SetVoIPDeviceTokenRequestHandler.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "serialization/src/FlatSet.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/src/UserSessionUtil.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <memory>

namespace intercom_test {
namespace {

using namespace client_server_protocol;
using namespace network_message_processor_impl;
using network_message_processor_test::ProcessorServerFixture;

// Lets the tests write room sets as brace lists; an empty list gives an empty set.
FlatSet<qint64> ids(std::initializer_list<qint64> values)
{
    FlatSet<qint64> result;
    for (const qint64 value : values) {
        result.insert(value);
    }
    return result;
}

/// Every room permission left to the level before, but intercom talk refused.
RoomPermissions talkDenied()
{
    // Fourteen inherited values stand before the denied one, which makes it the fifteenth: use is
    // 13, listen 14 and talk 15. Adding or removing an argument ahead of it would refuse a
    // different permission.
    const PermissionState i = PermissionState::Inherited;
    const PermissionState denied = PermissionState::Denied;
    // The 13th to 17th permissions are the intercom ones: use, listen, talk, watch, stream.
    return RoomPermissions(
        i, i, i, i, i, i, i, i, i, i, i, i, i, i, denied, i, i, i, i, i, i, i, i, i, i);
}

// Wraps the request and answer exchanges that the tests share. The helpers block until the answer
// arrives, so a test can go on to check the server's state without waiting again.
class IntercomRequestHandlersTest : public ProcessorServerFixture
{
protected:
    // The client must have a server-side connection, as it is dereferenced unchecked. Null comes
    // back when its session is not in the pool.
    UserSession* sessionOf(const Client& client) const
    {
        return pool()->findUserSessionByUserSessionId(client.connection->userSessionId());
    }

    // Declares the four room sets and waits for the answer, checking its id and that it carries no
    // error. The result is null when no answer came, so a caller can assert on it.
    QSharedPointer<SetUserIntercomSummaryResponse> setSummary(const Client& client,
        const FlatSet<qint64>& listen, const FlatSet<qint64>& talk, const FlatSet<qint64>& watch,
        const FlatSet<qint64>& stream)
    {
        const int requestId = ++m_requestId;
        client.client->send(SetUserIntercomSummaryRequest(requestId, listen, talk, watch, stream));
        const auto answer = next<SetUserIntercomSummaryResponse>(
            client, NetworkMessageType::SetUserIntercomSummaryResponse);
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // one; the null check below takes its place.
        EXPECT_FALSE(answer.isNull());
        if (answer) {
            EXPECT_EQ(answer->requestId(), requestId);
            EXPECT_FALSE(answer->error().hasError());
        }
        return answer;
    }

    // Asks for the summaries the client may see and returns them in the order in which the server
    // listed them.
    QList<UserIntercomSummary> summaries(const Client& client)
    {
        const int requestId = ++m_requestId;
        client.client->send(UserIntercomSummariesRequest(requestId));
        const auto answer = next<UserIntercomSummariesResponse>(
            client, NetworkMessageType::UserIntercomSummariesResponse);
        EXPECT_FALSE(answer.isNull());
        // The failure is already recorded above, so a test that expects an empty list still fails
        // when the answer is missing.
        if (!answer) {
            return {};
        }
        EXPECT_EQ(answer->requestId(), requestId);
        return answer->userIntercomSummaries();
    }

    /// A probe through the processor after what the client sent: once it is answered, the
    /// server has handled everything the client sent before it.
    void roundTrip(const Client& client)
    {
        // Apart from the ids of the fixture's own pings, which find connections by their id.
        const int requestId = 0x70000000 + ++m_requestId;
        client.client->send(TcpPingRequest(requestId, 0, 0));
        QSharedPointer<TcpPingResponse> answer;
        do {
            // Answers to other pings are skipped. The loop ends with the matching id or with a
            // null answer, so a lost probe cannot keep it going for ever.
            answer = next<TcpPingResponse>(client, NetworkMessageType::TcpPingResponse);
        } while (answer && answer->requestId() != requestId);
        EXPECT_FALSE(answer.isNull()) << "the probe was not answered";
    }

    // Shared by the helpers and by the user names made up in the last test; since it only grows,
    // an id or a name does not repeat within a test.
    int m_requestId = 0;
};

// Declares rooms that are partly out of bounds, checks what was kept on the session and announced
// to the peer, then repeats the request to see that no second event follows.
TEST_F(IntercomRequestHandlersTest, SummaryKeepsOnlyPermittedRoomsAndIsAnnouncedOnlyWhenItChanges)
{
    // Applies to public rooms only, so talking stays allowed in the private one. It has to be set
    // before the first declaration, which is filtered against it.
    engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(talkDenied());
    const qint64 userId = addUser(QStringLiteral("ann"));
    const qint64 peerId = addUser(QStringLiteral("ben"));
    const qint64 outsiderId = addUser(QStringLiteral("cid"));
    const qint64 publicRoom = addPublicRoom({ userId, peerId });
    const qint64 privateRoom = addPrivateRoom(userId, peerId);
    const qint64 foreignRoom = addPublicRoom({ outsiderId });
    const Client user = connectLoggedIn(userId);
    const Client peer = connectLoggedIn(peerId);

    // Listen and talk in the public room: only listening is allowed there.
    ASSERT_FALSE(setSummary(user, ids({ publicRoom, privateRoom, foreignRoom }),
        ids({ publicRoom, privateRoom }), ids({ privateRoom }), ids({ foreignRoom }))
                     .isNull());
    // Listening loses the foreign room, where the user is no member; talking loses the public
    // room, where it is denied; watching stays whole; streaming named only the foreign room and
    // ends up empty.
    const UserIntercomSummary kept(userId, ids({ publicRoom, privateRoom }), ids({ privateRoom }),
        ids({ privateRoom }), FlatSet<qint64>());
    EXPECT_EQ(sessionOf(user)->userIntercomSummary(), kept);
    const auto event = next<UserIntercomSummaryChangedEvent>(
        peer, NetworkMessageType::UserIntercomSummaryChangedEvent);
    ASSERT_FALSE(event.isNull());
    EXPECT_EQ(event->userIntercomSummary(), kept);

    // The same request again: the same answer, nothing announced.
    ASSERT_FALSE(setSummary(user, ids({ publicRoom, privateRoom, foreignRoom }),
        ids({ publicRoom, privateRoom }), ids({ privateRoom }), ids({ foreignRoom }))
                     .isNull());
    EXPECT_EQ(sessionOf(user)->userIntercomSummary(), kept);
    // The count takes in the event already read above, so 1 means that the repeated request added
    // none.
    EXPECT_EQ(countOfTypeUpToMarker(peer, NetworkMessageType::UserIntercomSummaryChangedEvent), 1);
}

// Gives one peer two sessions with different rooms, leaves another without any session and puts a
// third user outside, then compares the whole list the requester gets.
TEST_F(IntercomRequestHandlersTest, SummariesListEveryRoomPeerOnceWithTheUnionOfHisSessions)
{
    const qint64 requesterId = addUser(QStringLiteral("ann"));
    const qint64 peerId = addUser(QStringLiteral("ben"));
    const qint64 idleId = addUser(QStringLiteral("cid"));
    const qint64 outsiderId = addUser(QStringLiteral("dan"));
    const qint64 roomA = addPublicRoom({ requesterId, peerId, idleId });
    const qint64 roomB = addPublicRoom({ requesterId, peerId });
    const qint64 outsiderRoom = addPublicRoom({ outsiderId });
    const Client requester = connectLoggedIn(requesterId);
    const Client peerDesk = connectLoggedIn(peerId);
    const Client peerPhone = connectLoggedIn(peerId);
    const Client outsider = connectLoggedIn(outsiderId);
    // Each call returns only after its answer, so all three declarations are in place before the
    // summaries are requested.
    setSummary(peerDesk, ids({ roomA }), ids({ roomA }), {}, {});
    setSummary(peerPhone, ids({ roomB }), {}, ids({ roomB }), {});
    // The outsider has something to report, so his absence from the list can only come from
    // sharing no room with the requester.
    setSummary(outsider, ids({ outsiderRoom }), {}, {}, {});

    // The peer's two sessions are merged kind by kind: listening is room A from one and room B
    // from the other, talking is A alone and watching is B alone. Lists are compared in order, so
    // the entries must follow the order in which the users were added.
    const QList<UserIntercomSummary> expected = {
        UserIntercomSummary(requesterId, {}, {}, {}, {}),
        UserIntercomSummary(peerId, ids({ roomA, roomB }), ids({ roomA }), ids({ roomB }), {}),
        // No session at all: his id and nothing else.
        UserIntercomSummary(idleId, {}, {}, {}, {}),
    };
    EXPECT_EQ(summaries(requester), expected);

    // A user without a room shares none even with himself, so not even his own entry is returned.
    const Client loner = connectLoggedIn(addUser(QStringLiteral("eve")));
    EXPECT_TRUE(summaries(loner).isEmpty());
}

// Logs the same user in twice and sends the token from one of the sessions; the other must not
// receive it, although the user id is the same.
TEST_F(IntercomRequestHandlersTest, VoipTokenIsStoredOnTheRequestingSessionOnly)
{
    const qint64 userId = addUser(QStringLiteral("ann"));
    const Client phone = connectLoggedIn(userId);
    const Client desk = connectLoggedIn(userId);
    phone.client->send(SetVoIPDeviceTokenRequest(7, QStringLiteral("voip-token-1")));
    const auto answer
        = next<SetVoIPDeviceTokenResponse>(phone, NetworkMessageType::SetVoIPDeviceTokenResponse);
    ASSERT_FALSE(answer.isNull());
    EXPECT_EQ(answer->requestId(), 7);
    EXPECT_FALSE(answer->error().hasError());
    EXPECT_EQ(sessionOf(phone)->voIpDeviceToken(), QStringLiteral("voip-token-1"));
    EXPECT_TRUE(sessionOf(desk)->voIpDeviceToken().isEmpty());
}

// Calls both handlers directly with a session id that is not in the pool, while the same user has
// another live session that must stay as it was.
TEST_F(IntercomRequestHandlersTest, RequestsOfAGoneSessionAreAnsweredWithoutErrorAndChangeNothing)
{
    const qint64 userId = addUser(QStringLiteral("ann"));
    const qint64 roomId = addPublicRoom({ userId });
    // Belongs to the very user named in init(), so a handler that searched by user id instead of
    // session id would change it and be caught.
    UserSession* bystander = createSession(userId);
    const QByteArray goneSessionId = UserSessionUtil::generateUserSessionId();

    SetVoIPDeviceTokenRequestHandler tokenHandler(
        SetVoIPDeviceTokenRequest(3, QStringLiteral("voip-token-2")));
    // init() supplies the session id by which handle() looks for the requester, so it must come
    // before the call.
    tokenHandler.init(userId, server(), QByteArray(), goneSessionId);
    SetUserIntercomSummaryRequestHandler summaryHandler(
        SetUserIntercomSummaryRequest(4, ids({ roomId }), ids({ roomId }), {}, {}));
    summaryHandler.init(userId, server(), QByteArray(), goneSessionId);
    // handle() returns a raw pointer that the caller has to delete; the unique_ptr takes that
    // over.
    const std::unique_ptr<Response> tokenAnswer(tokenHandler.handle());
    const std::unique_ptr<Response> summaryAnswer(summaryHandler.handle());
    ASSERT_NE(tokenAnswer, nullptr);
    ASSERT_NE(summaryAnswer, nullptr);
    EXPECT_EQ(tokenAnswer->requestId(), 3);
    EXPECT_EQ(summaryAnswer->requestId(), 4);
    EXPECT_FALSE(tokenAnswer->error().hasError());
    EXPECT_FALSE(summaryAnswer->error().hasError());
    EXPECT_TRUE(bystander->voIpDeviceToken().isEmpty());
    EXPECT_EQ(bystander->userIntercomSummary(), UserIntercomSummary(userId, {}, {}, {}, {}));
}

// Follows one snapshot to both of the sender's connections and to his room peer, and checks that a
// user in another room gets nothing.
TEST_F(IntercomRequestHandlersTest, CameraSnapshotReachesEveryRoomPeerAndTheSenderHimself)
{
    const qint64 senderId = addUser(QStringLiteral("ann"));
    const qint64 peerId = addUser(QStringLiteral("ben"));
    const qint64 outsiderId = addUser(QStringLiteral("cid"));
    addPublicRoom({ senderId, peerId });
    addPublicRoom({ outsiderId });
    const Client sender = connectLoggedIn(senderId);
    const Client senderPhone = connectLoggedIn(senderId);
    const Client peer = connectLoggedIn(peerId);
    const Client outsider = connectLoggedIn(outsiderId);

    // The length is given because the data contains a zero byte, at which a plain C string would
    // end: 4 bytes, 12 characters of text with its spaces and 2 more bytes make 18.
    const QByteArray image("\xff\xd8\xff\xe0 jpeg bytes \x00\x01", 18);
    sender.client->send(CameraSnapshotBroadcast(senderId, image));
    for (const Client* client : { &sender, &senderPhone, &peer }) {
        const auto relayed
            = next<CameraSnapshotBroadcast>(*client, NetworkMessageType::CameraSnapshotBroadcast);
        ASSERT_FALSE(relayed.isNull());
        EXPECT_EQ(relayed->userId(), senderId);
        EXPECT_EQ(relayed->cameraSnapshotImageData(), image);
    }
    EXPECT_EQ(countOfTypeUpToMarker(outsider, NetworkMessageType::CameraSnapshotBroadcast), 0);
    // Includes the copy already read in the loop, so 1 means that the sender did not get it twice.
    EXPECT_EQ(countOfTypeUpToMarker(sender, NetworkMessageType::CameraSnapshotBroadcast), 1);
}

// Runs three senders through the relay and counts the copies and the error events on both sides.
// Each case adds users and rooms of its own, so that the cases do not mix.
TEST_F(IntercomRequestHandlersTest, CameraSnapshotGoesNowhereBeyondTheSendersRooms)
{
    struct Case
    {
        const char* name;
        bool isInARoom;
        bool isAlone;
        bool isOwnUserId;
        int ownCopies;
        int peerCopies;
        QString error;
    };
    // An error text that begins with '<' means that none is expected. In the last case the two
    // users do share a room, so the mismatched id alone keeps the snapshot from the peer.
    const QList<Case> cases = {
        { "member of no room", false, false, true, 0, 0, "<none>" },
        { "alone in his room", true, true, true, 1, 0, "<none>" },
        { "in another user's name", true, false, false, 0, 0,
            "session->userId() != broadcast.userId()" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared counter keeps the names apart between rounds: the first round uses s0 and p1,
        // and after the probe has taken a number the second uses s3 and p4.
        const qint64 senderId = addUser(QStringLiteral("s%1").arg(m_requestId++));
        const qint64 peerId = addUser(QStringLiteral("p%1").arg(m_requestId++));
        if (c.isInARoom) {
            addPublicRoom(
                c.isAlone ? QList<qint64> { senderId } : QList<qint64> { senderId, peerId });
        }
        // The peer is in a room in every case, so when he gets no copy it is not for want of any
        // room at all.
        addPublicRoom({ peerId });
        const Client sender = connectLoggedIn(senderId);
        const Client peer = connectLoggedIn(peerId);
        sender.client->send(
            CameraSnapshotBroadcast(c.isOwnUserId ? senderId : peerId, QByteArray("img")));
        // A snapshot has no answer of its own. Without this probe the counts below could be taken
        // before the server had handled it, and a count of 0 would prove nothing.
        roundTrip(sender);
        if (!c.error.startsWith(QLatin1Char('<'))) {
            EXPECT_EQ(nextServerError(sender), c.error);
        }
        EXPECT_EQ(countOfTypeUpToMarker(sender, NetworkMessageType::CameraSnapshotBroadcast),
            c.ownCopies);
        EXPECT_EQ(
            countOfTypeUpToMarker(peer, NetworkMessageType::CameraSnapshotBroadcast), c.peerCopies);
        // Counts the error read just above as well, so 1 means a single event for the refused
        // snapshot, and 0 that the other cases pass without one.
        EXPECT_EQ(countOfTypeUpToMarker(sender, NetworkMessageType::ServerErrorEvent),
            c.error.startsWith(QLatin1Char('<')) ? 0 : 1);
    }
}

} // namespace
} // namespace intercom_test
