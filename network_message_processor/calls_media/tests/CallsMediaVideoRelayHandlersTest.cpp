// Camera video through the whole processor: plain and scalable frames relayed to the sessions
// that watch the sender's camera, and the receivers' confirmations of scalable frames.

#include "client_server_protocol/src/video/SvcVideoFrameEvent.h"
#include "client_server_protocol/src/video/SvcVideoFrameEventConfirmationCommand.h"
#include "client_server_protocol/src/video/TransmitSvcVideoFrameRequest.h"
#include "client_server_protocol/src/video/TransmitVideoFrameRequest.h"
#include "client_server_protocol/src/video/VideoFrameEvent.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/sessions_health/src/UserSessionDiagnosticSettings.h"
#include "network_message_processor/calls_media/tests/CallsMediaTestFixture.h"
#include "server/src/SvcVideoQualityManager.h"
#include "server/src/UserSession.h"

#include <QDateTime>
#include <QSize>

using namespace client_server_protocol;

namespace calls_media_test {

namespace {

// Checks which sessions a camera frame is relayed to and how unconfirmed scalable frames hold back
// further ones. Each test first writes camera settings straight into the server's sessions, since
// these decide who streams where and who watches what, and only then transmits. The settings
// belong to a session, not a user, so two devices of Alice can play different parts. One test
// covers plain frames and room matching, the other scalable frames, where a receiver's
// confirmations reach the quality manager of its own session.
class CallsMediaVideoRelayTest : public CallsMediaTestFixture
{
protected:
    // Both sets hold room ids. A session given no streamTo set only watches, and each call
    // replaces the summary set before.
    static void setCamera(UserSession* session, const FlatSet<qint64>& receiveFrom,
        const FlatSet<qint64>& streamTo = {})
    {
        session->setUserIntercomSummary(
            UserIntercomSummary(session->userId(), {}, {}, receiveFrom, streamTo));
    }

    // Sets the third flag, where the screen sharing tests use the second; the other two are reset
    // to false.
    static void setVideoEcho(UserSession* session, bool isEnabled)
    {
        session->setUserSessionDiagnosticSettings(
            UserSessionDiagnosticSettings(false, false, isEnabled));
    }
};

// A frame arrives where a room the sender streams to is also watched by a session whose user
// belongs to it. Alice streams to rooms 1 and 2 and Bob watches 2 and 3, so room 2 brings him the
// frame. Carol shares room 1 with Alice but watches only room 3, so she gets none.
TEST_F(CallsMediaVideoRelayTest, PlainFramesReachTheSessionsWatchingARoomTheSenderStreamsTo)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 carol = addUser(QStringLiteral("carol"));
    const qint64 dave = addUser(QStringLiteral("dave"));
    const qint64 erin = addUser(QStringLiteral("erin"));
    const qint64 room1 = addPublicRoom({ alice, bob, carol, dave });
    const qint64 room2 = addPublicRoom({ alice, bob });
    const qint64 room3 = addPublicRoom({ bob, carol, erin });

    const Device sender = connectDevice(alice);
    const Device alicesOtherDevice = connectDevice(alice);
    const Device bobDevice = connectDevice(bob);
    const Device carolDevice = connectDevice(carol);
    const Device daveDevice = connectDevice(dave);
    const Device erinDevice = connectDevice(erin);
    // The sending session watches room 1 as well, so its count of 0 below is due to echo being off
    // and not to a missing subscription.
    setCamera(sender.session, { room1 }, { room1, room2 });
    setCamera(alicesOtherDevice.session, { room1 });
    setCamera(bobDevice.session, { room2, room3 });
    setCamera(carolDevice.session, { room3 });
    // Dave watches nothing; Erin watches room 1 but belongs to none of the sender's rooms.
    setCamera(erinDevice.session, { room1 });

    // The data, the timestamp 1234 and the key-frame flag are compared on arrival, so they must
    // stay in step with the checks below.
    const OrlimoVideoFrame frame(VideoCodingFormat::H264, QByteArray(5000, 'v'), 1, true, 40, 1234,
        1200, QSize(1, 90000), QByteArrayLiteral("aux"));
    const auto transmit = [&](int requestId) {
        sender.client.client->send(TransmitVideoFrameRequest(requestId, frame));
        const auto response = next<TransmitVideoFrameResponse>(
            sender.client, NetworkMessageType::TransmitVideoFrameResponse);
        // Leaves only the lambda when it fails, not the test.
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), requestId);
    };
    transmit(111);

    for (const Device* device : { &alicesOtherDevice, &bobDevice }) {
        const auto events
            = received<VideoFrameEvent>(device->client, NetworkMessageType::VideoFrameEvent);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0]->senderUserId(), alice);
        EXPECT_EQ(events[0]->videoFrame().encodedData(), frame.encodedData());
        EXPECT_EQ(events[0]->videoFrame().presentationTimestamp(), 1234);
        EXPECT_TRUE(events[0]->videoFrame().isKeyFrame());
    }
    // Four different reasons for silence: the sender has no echo, Carol watches another room, Dave
    // watches none, and Erin is no member of the room she watches.
    for (const Device* device : { &sender, &carolDevice, &daveDevice, &erinDevice })
        EXPECT_EQ(countReceived(device->client, NetworkMessageType::VideoFrameEvent), 0);

    // With echo on the sending session sees its own frames.
    setVideoEcho(sender.session, true);
    transmit(112);
    // Only frame 112 is echoed, while Bob's total of 2 covers both frames.
    EXPECT_EQ(countReceived(sender.client, NetworkMessageType::VideoFrameEvent), 1);
    EXPECT_EQ(countReceived(bobDevice.client, NetworkMessageType::VideoFrameEvent), 2);
    EXPECT_EQ(countReceived(carolDevice.client, NetworkMessageType::VideoFrameEvent), 0);
}

// Two receivers watch the same stream and differ only in whether they confirm. With a limit of 3,
// say, frames 0 to 3 would be sent: the confirming one gets all four, the silent one gets 0, 1 and
// 2.
TEST_F(CallsMediaVideoRelayTest, ScalableFramesAreCutPerReceiverAndConfirmationsKeepThemFlowing)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 roomId = addPublicRoom({ alice, bob });
    const Device sender = connectDevice(alice);
    const Device confirming = connectDevice(alice);
    const Device silent = connectDevice(bob);
    setCamera(sender.session, {}, { roomId });
    setCamera(confirming.session, { roomId });
    setCamera(silent.session, { roomId });

    const QList<SvcVideoFrameLayer> layers { SvcVideoFrameLayer(QSize(320, 180), 300, "base"),
        SvcVideoFrameLayer(QSize(640, 360), 900, "middle"),
        SvcVideoFrameLayer(QSize(1280, 720), 2500, "top") };
    // One frame more than a receiver may leave unconfirmed.
    const int frameCount = SvcVideoQualityManager::MaxUnconfirmedFrameEvents + 1;
    // Only the first frame is marked as a key frame, and the index doubles as the sequence number
    // by which frames are recognised on arrival.
    for (int i = 0; i < frameCount; ++i) {
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        sender.client.client->send(TransmitSvcVideoFrameRequest(
            200 + i, SvcVideoFrame(i, i == 0, layers, QSize(1280, 720))));
        const auto response = next<TransmitSvcVideoFrameResponse>(
            sender.client, NetworkMessageType::TransmitSvcVideoFrameResponse);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->requestId(), 200 + i);
        // The server runs in this same test on the same clock, so its timestamp must fall between
        // the moments before sending and after the reply.
        EXPECT_GE(response->serverUtcTimestampInMillis(), before);
        EXPECT_LE(response->serverUtcTimestampInMillis(), QDateTime::currentMSecsSinceEpoch());

        const auto event
            = next<SvcVideoFrameEvent>(confirming.client, NetworkMessageType::SvcVideoFrameEvent);
        ASSERT_TRUE(event) << "frame " << i;
        EXPECT_EQ(event->senderUserId(), alice);
        EXPECT_EQ(event->svcVideoFrame().sequenceNumber(), i);
        // Guards first() against an empty list. Only the base layer's data is compared, so the
        // test does not fix how many higher layers a receiver is given.
        ASSERT_FALSE(event->svcVideoFrame().layers().isEmpty());
        EXPECT_EQ(event->svcVideoFrame().layers().first().data(), QByteArray("base"));
        // The confirmation names the id of the event, not the frame's sequence number.
        confirming.client.client->send(SvcVideoFrameEventConfirmationCommand(
            event->svcVideoFrameEventId(), QDateTime::currentMSecsSinceEpoch()));
        // Confirmations have no reply, so the ping makes sure this one was handled before the
        // count is read; otherwise the count could still be 1.
        ASSERT_TRUE(roundTrip(confirming.client));
        EXPECT_EQ(confirming.session->svcVideoQualityManager()->unconfirmedFrameEventCount(), 0);
    }

    // The silent receiver got frames until its manager held too many unconfirmed ones, then
    // nothing, while the confirming one got every frame.
    const auto silentEvents
        = received<SvcVideoFrameEvent>(silent.client, NetworkMessageType::SvcVideoFrameEvent);
    // Also keeps last() below from being called on an empty list.
    ASSERT_EQ(silentEvents.size(), SvcVideoQualityManager::MaxUnconfirmedFrameEvents);
    // Sequence numbers start at 0, so the last frame sent is frameCount - 1, and the one before it
    // is the last that the silent receiver gets.
    EXPECT_EQ(silentEvents.last()->svcVideoFrame().sequenceNumber(), frameCount - 2);
    // The count rests at the limit: the frame that was held back is not counted as unconfirmed.
    EXPECT_EQ(silent.session->svcVideoQualityManager()->unconfirmedFrameEventCount(),
        SvcVideoQualityManager::MaxUnconfirmedFrameEvents);
    EXPECT_EQ(countReceived(confirming.client, NetworkMessageType::SvcVideoFrameEvent), frameCount);
    // Without video echo the sending session gets none of its own frames.
    EXPECT_EQ(countReceived(sender.client, NetworkMessageType::SvcVideoFrameEvent), 0);
}

} // namespace

} // namespace calls_media_test
