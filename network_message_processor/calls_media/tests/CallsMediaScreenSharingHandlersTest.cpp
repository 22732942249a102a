// Shared screens and their remote control through the whole processor: frames, key-frame
// requests, the end of sharing, control grants and remote input between real TLS clients.

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/NotifyScreenSharingFinishedCommand.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteControlEnabledEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteUserInputEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenSharingFinishedEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenVideoFrameEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/SendScreenVideoFrameRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/SetRemoteControlEnabledRequest.h"
#include "model/sessions_health/src/UserSessionDiagnosticSettings.h"
#include "network_message_processor/calls_media/tests/CallsMediaTestFixture.h"
#include "server/src/RemoteControlAccessKeeper.h"
#include "server/src/UserSession.h"

using namespace client_server_protocol;

namespace calls_media_test {

namespace {

// Checks screen sharing and remote control by having one client act and then looking at what each
// of the others received. The tests share three users and two rooms, with Carol belonging only to
// the second room, so in the first she plays the outsider. Requests are judged by the error text
// in their reply. Commands and remote input have no reply on success, so those tests use a ping
// round trip before they look for effects or for their absence. Grants are also read directly from
// the access keeper of the publisher's server session.
const QString kNotAMember = QStringLiteral("You are not a member of this room");

class CallsMediaScreenSharingTest : public CallsMediaTestFixture
{
protected:
    // The base SetUp must run first: it provides the engine that addUser and addPublicRoom work
    // through, and it opens public rooms to screen sharing. A refusal of Carol in m_roomId
    // therefore comes from her not belonging there, not from a permission that everyone lacks.
    void SetUp() override
    {
        CallsMediaTestFixture::SetUp();
        m_alice = addUser(QStringLiteral("alice"));
        m_bob = addUser(QStringLiteral("bob"));
        m_carol = addUser(QStringLiteral("carol"));
        m_roomId = addPublicRoom({ m_alice, m_bob });
        m_otherRoomId = addPublicRoom({ m_alice, m_bob, m_carol });
    }

    // Replaces the session's whole diagnostic settings, so the other two flags go back to false on
    // each call. It acts on the server's session object directly, with no message from the client,
    // so the next frame or notice already meets the new value.
    static void setScreenSharingEcho(UserSession* session, bool isEnabled)
    {
        session->setUserSessionDiagnosticSettings(
            UserSessionDiagnosticSettings(false, isEnabled, false));
    }

    /// Sends the grant and returns the error text of its reply ("<none>" without a reply).
    static QString grant(
        const Client& client, int requestId, qint64 roomId, const QList<long long>& userIds)
    {
        client.client->send(
            SetRemoteControlEnabledRequest(requestId, roomId, FlatSet<long long>(userIds)));
        const auto response = next<SetRemoteControlEnabledResponse>(
            client, NetworkMessageType::SetRemoteControlEnabledResponse);
        // A successful reply has an empty error text, which callers compare with QString(). The
        // marker text keeps a missing reply from passing as success.
        if (!response)
            return QStringLiteral("<none>");
        // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in
        // a function that returns a QString.
        EXPECT_EQ(response->requestId(), requestId);
        return response->error().errorText();
    }

    /// The grants the client was told of, as (allower, room, enabled users...).
    static QList<QList<qint64>> grantsTold(const Client& client)
    {
        // Messages are not used up by reading, so a later call lists the earlier grants again, in
        // arrival order. Expected lists therefore grow through a test.
        QList<QList<qint64>> result;
        for (const auto& event : received<RemoteControlEnabledEvent>(
                 client, NetworkMessageType::RemoteControlEnabledEvent)) {
            // A grant to Bob gives { alice, room, bob }; a withdrawal has no enabled users and
            // leaves just { alice, room }.
            QList<qint64> entry { event->allowerUserId(), event->roomId() };
            for (const long long userId : event->enabledUserIds())
                entry.append(userId);
            result.append(entry);
        }
        return result;
    }

    /// The data of the remote input that reached the client.
    static QList<QByteArray> inputsReceived(const Client& client)
    {
        // Payloads alone are enough to tell which input got through, provided each input in a test
        // carries different data.
        QList<QByteArray> result;
        for (const auto& event :
            received<RemoteUserInputEvent>(client, NetworkMessageType::RemoteUserInputEvent))
            result.append(event->eventData());
        return result;
    }

    // SetUp fills these ids anew for each test, as GoogleTest builds a fresh fixture object every
    // time.
    qint64 m_alice = 0;
    qint64 m_bob = 0;
    qint64 m_carol = 0;
    qint64 m_roomId = 0;
    qint64 m_otherRoomId = 0;
};

// Event counts add up over the test. Bob goes from 1 to 2 and stays at 2 after the refused frame,
// while the publisher goes from 0 to 1 once echo is on.
TEST_F(CallsMediaScreenSharingTest, FramesReachTheRoomAndThePublishersOtherDevicesEchoOnlyOnRequest)
{
    const Device publisher = connectDevice(m_alice);
    const Device alicesOtherDevice = connectDevice(m_alice);
    const Device bob = connectDevice(m_bob);
    const Device carol = connectDevice(m_carol);
    // The 3006 bytes start with a zero byte and 0xff, so a relay that handled the data as text or
    // as a C string would cut or change it and fail the comparison below.
    const QByteArray frame = QByteArray::fromHex("00ff10203040") + QByteArray(3000, 'x');

    const auto sendFrame = [&](int requestId) {
        publisher.client.client->send(SendScreenVideoFrameRequest(requestId, m_roomId, frame));
        const auto response = next<SendScreenVideoFrameResponse>(
            publisher.client, NetworkMessageType::SendScreenVideoFrameResponse);
        // A failed ASSERT here leaves only the lambda; the test itself goes on with the checks
        // after the call.
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), requestId);
        EXPECT_FALSE(response->error().hasError());
    };

    sendFrame(71);
    for (const Device* device : { &alicesOtherDevice, &bob }) {
        const auto events = received<ScreenVideoFrameEvent>(
            device->client, NetworkMessageType::ScreenVideoFrameEvent);
        // Stops the test before events[0] is read from an empty list.
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0]->roomId(), m_roomId);
        EXPECT_EQ(events[0]->screenPublisherUserId(), m_alice);
        EXPECT_EQ(events[0]->screenVideoFrameData(), frame);
    }
    // What is left out is the sending session, not the user: Alice's other device has just been
    // shown to have the frame.
    EXPECT_EQ(countReceived(publisher.client, NetworkMessageType::ScreenVideoFrameEvent), 0);
    EXPECT_EQ(countReceived(carol.client, NetworkMessageType::ScreenVideoFrameEvent), 0);

    setScreenSharingEcho(publisher.session, true);
    sendFrame(72);
    // One event, not two: turning echo on affects frame 72 and does not bring back frame 71.
    EXPECT_EQ(countReceived(publisher.client, NetworkMessageType::ScreenVideoFrameEvent), 1);
    EXPECT_EQ(countReceived(bob.client, NetworkMessageType::ScreenVideoFrameEvent), 2);

    // An outsider may not share a screen there: refused by the permission check, not relayed.
    carol.client.client->send(SendScreenVideoFrameRequest(73, m_roomId, frame));
    const auto refused = next<SendScreenVideoFrameResponse>(
        carol.client, NetworkMessageType::SendScreenVideoFrameResponse);
    ASSERT_TRUE(refused);
    // Frames are refused with a different text from kNotAMember, which key-frame requests and
    // grants from an outsider receive.
    EXPECT_EQ(refused->error().errorText(), QStringLiteral("Permission denied."));
    EXPECT_EQ(countReceived(bob.client, NetworkMessageType::ScreenVideoFrameEvent), 2);
}

// No frame is sent in this test. The request is passed to both of Alice's sessions because it
// names her as publisher, without either having shared anything.
TEST_F(CallsMediaScreenSharingTest, KeyFrameRequestsReachEveryDeviceOfThePublisherFromMembersOnly)
{
    const Device publisher = connectDevice(m_alice);
    const Device alicesOtherDevice = connectDevice(m_alice);
    const Device bob = connectDevice(m_bob);
    const Device carol = connectDevice(m_carol);

    // The last argument names the user whose devices are to be asked, so Bob needs to know the
    // publisher but not which device is sharing.
    bob.client.client->send(KeyFrameForScreenSharingRequiredRequest(81, m_roomId, m_alice));
    const auto response = next<KeyFrameForScreenSharingRequiredResponse>(
        bob.client, NetworkMessageType::KeyFrameForScreenSharingRequiredResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 81);
    EXPECT_FALSE(response->error().hasError());
    for (const Device* device : { &publisher, &alicesOtherDevice }) {
        const auto events = received<KeyFrameForScreenSharingRequiredEvent>(
            device->client, NetworkMessageType::KeyFrameForScreenSharingRequiredEvent);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0]->roomId(), m_roomId);
    }

    carol.client.client->send(KeyFrameForScreenSharingRequiredRequest(82, m_roomId, m_alice));
    const auto refused = next<KeyFrameForScreenSharingRequiredResponse>(
        carol.client, NetworkMessageType::KeyFrameForScreenSharingRequiredResponse);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->requestId(), 82);
    EXPECT_EQ(refused->error().errorText(), kNotAMember);
    // The count stays at the 1 left by Bob's request; had Carol's been relayed as well, it would
    // be 2.
    for (const Device* device : { &publisher, &alicesOtherDevice }) {
        EXPECT_EQ(countReceived(
                      device->client, NetworkMessageType::KeyFrameForScreenSharingRequiredEvent),
            1);
    }
}

// The grant is made by one of Alice's two sessions, and input has to match it in sender, room and
// session. Each input that must not arrive breaks one of these conditions.
TEST_F(CallsMediaScreenSharingTest, GrantsGoOnlyToMembersAndInputOnlyToTheSessionsThatAllowIt)
{
    const Device publisher = connectDevice(m_alice);
    const Device alicesOtherDevice = connectDevice(m_alice);
    const Device bob = connectDevice(m_bob);
    const Device carol = connectDevice(m_carol);

    // Carol is named but is no member of the room: she is neither granted nor told.
    EXPECT_EQ(grant(publisher.client, 91, m_roomId, { m_carol, m_bob }), QString());
    // The parentheses around the expected list are needed because the preprocessor splits macro
    // arguments at commas inside braces.
    EXPECT_EQ(grantsTold(bob.client), (QList<QList<qint64>> { { m_alice, m_roomId, m_bob } }));
    EXPECT_EQ(grantsTold(carol.client), QList<QList<qint64>>());
    EXPECT_TRUE(publisher.session->remoteControlAccessKeeper()->isRemoteControlEnabledForUserInRoom(
        m_bob, m_roomId));
    // The event shows only what was announced; the keeper shows that Carol was left out of the
    // stored grant too.
    EXPECT_FALSE(
        publisher.session->remoteControlAccessKeeper()->isRemoteControlEnabledForUserInRoom(
            m_carol, m_roomId));

    // The sender is the client that really sends, while masterUserId is the user the message
    // claims to come from. The two differ only in the forged case. The pointers refer to the
    // devices above, which outlive the list.
    struct Input
    {
        const Device* sender;
        qint64 roomId;
        qint64 masterUserId;
        QByteArray data;
    };
    const QList<Input> inputs {
        { &bob, m_roomId, m_bob, QByteArrayLiteral("allowed") },
        // In another user's name: dropped.
        { &carol, m_roomId, m_bob, QByteArrayLiteral("forged master") },
        // Not granted in that room: dropped.
        { &bob, m_otherRoomId, m_bob, QByteArrayLiteral("other room") },
        { &carol, m_roomId, m_carol, QByteArrayLiteral("never granted") },
    };
    for (const Input& input : inputs) {
        input.sender->client.client->send(
            RemoteUserInputEvent(input.roomId, input.masterUserId, m_alice, input.data));
        // Dropped input gets no answer, so the ping is what shows that the server has dealt with
        // it. Without it, the checks below could pass simply because the input had not been
        // handled yet.
        ASSERT_TRUE(roundTrip(input.sender->client));
    }
    EXPECT_EQ(
        inputsReceived(publisher.client), (QList<QByteArray> { QByteArrayLiteral("allowed") }));
    // Alice's other device shares nothing and allowed nobody.
    EXPECT_EQ(inputsReceived(alicesOtherDevice.client), QList<QByteArray>());
    // Refused input is dropped silently, unlike an outsider's finish notice, which brings a
    // ServerErrorEvent.
    for (const Device* device : { &bob, &carol })
        EXPECT_EQ(countReceived(device->client, NetworkMessageType::ServerErrorEvent), 0);

    // An empty set withdraws the room's grant.
    EXPECT_EQ(grant(publisher.client, 92, m_roomId, {}), QString());
    // Bob hears of the withdrawal although the new set no longer contains him; otherwise his
    // client could not know that his control has ended.
    EXPECT_EQ(grantsTold(bob.client),
        (QList<QList<qint64>> { { m_alice, m_roomId, m_bob }, { m_alice, m_roomId } }));
    // Apart from its data this equals the input that was let through before, so the withdrawal is
    // the one thing that can stop it.
    bob.client.client->send(
        RemoteUserInputEvent(m_roomId, m_bob, m_alice, QByteArrayLiteral("late")));
    ASSERT_TRUE(roundTrip(bob.client));
    EXPECT_EQ(
        inputsReceived(publisher.client), (QList<QByteArray> { QByteArrayLiteral("allowed") }));

    // Only a member grants in a room.
    EXPECT_EQ(grant(carol.client, 93, m_roomId, { m_bob }), kNotAMember);
    // Still the grant and the withdrawal: Carol's refused request told Bob nothing.
    EXPECT_EQ(grantsTold(bob.client).size(), 2);
}

// One session grants control in two rooms and then finishes in one of them, which shows that
// grants are kept and ended room by room.
TEST_F(CallsMediaScreenSharingTest, FinishingEndsTheRoomsGrantsAndTellsTheRoom)
{
    const Device publisher = connectDevice(m_alice);
    const Device alicesOtherDevice = connectDevice(m_alice);
    const Device bob = connectDevice(m_bob);
    const Device carol = connectDevice(m_carol);
    // These are ASSERTs because everything below relies on both grants being in place.
    ASSERT_EQ(grant(publisher.client, 101, m_roomId, { m_bob }), QString());
    ASSERT_EQ(grant(publisher.client, 102, m_otherRoomId, { m_bob, m_carol }), QString());

    // An outsider's notice changes nothing and is answered.
    carol.client.client->send(NotifyScreenSharingFinishedCommand(m_roomId));
    // The command has no response type of its own here, so the refusal arrives as a
    // ServerErrorEvent. connectDevice cleared earlier messages, so this error belongs to the
    // notice.
    EXPECT_EQ(nextServerError(carol.client), kNotAMember);

    publisher.client.client->send(NotifyScreenSharingFinishedCommand(m_roomId));
    // An accepted notice is not answered to its sender, so the ping confirms that it was handled
    // before the others are examined.
    ASSERT_TRUE(roundTrip(publisher.client));
    const auto finished = received<ScreenSharingFinishedEvent>(
        bob.client, NetworkMessageType::ScreenSharingFinishedEvent);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0]->roomId(), m_roomId);
    EXPECT_EQ(finished[0]->screenPublisherUserId(), m_alice);
    EXPECT_EQ(
        countReceived(alicesOtherDevice.client, NetworkMessageType::ScreenSharingFinishedEvent), 1);
    EXPECT_EQ(countReceived(publisher.client, NetworkMessageType::ScreenSharingFinishedEvent), 0);
    EXPECT_EQ(countReceived(carol.client, NetworkMessageType::ScreenSharingFinishedEvent), 0);

    // The room's grant ended and Bob was told; the other room's grant stands.
    EXPECT_EQ(grantsTold(bob.client),
        (QList<QList<qint64>> { { m_alice, m_roomId, m_bob },
            { m_alice, m_otherRoomId, m_bob, m_carol }, { m_alice, m_roomId } }));
    // Read after the finish notice was handled. Bob is checked in both rooms, so the pair fails if
    // finishing ended too little or too much.
    const RemoteControlAccessKeeper* keeper = publisher.session->remoteControlAccessKeeper();
    EXPECT_FALSE(keeper->isRemoteControlEnabledForUserInRoom(m_bob, m_roomId));
    EXPECT_TRUE(keeper->isRemoteControlEnabledForUserInRoom(m_bob, m_otherRoomId));

    // With echo on, the publisher's own session hears its notice too.
    setScreenSharingEcho(publisher.session, true);
    publisher.client.client->send(NotifyScreenSharingFinishedCommand(m_otherRoomId));
    // The publisher had no such event up to the count of 0 above, so the one awaited here can only
    // come from this second notice.
    EXPECT_TRUE(next<ScreenSharingFinishedEvent>(
        publisher.client, NetworkMessageType::ScreenSharingFinishedEvent));
}

} // namespace

} // namespace calls_media_test
