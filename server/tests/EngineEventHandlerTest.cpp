/*
 * Checks what the server does once the engine reports a change: which connections get an event,
 * which sessions end, which rooms a new user joins and which sessions are queued for a push. The
 * tests change data through the engines, or emit an engine event themselves where the stored data
 * would not give the case. They then look at the clients, the session objects, the stored
 * relations, the log or the push queue. Several effects come only while the event loop runs, so
 * the order of change, wait and check matters.
 */
#include "server/src/EngineEventHandler.h"

#include "client_server_protocol/src/attachment/create/AttachmentCreatedEvent.h"
#include "client_server_protocol/src/room_picture/RoomPictureChangedEvent.h"
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"
#include "client_server_protocol/src/text_message/delete/TextMessageDeletedEvent.h"
#include "client_server_protocol/src/text_message/update/TextMessageChangedEvent.h"
#include "client_server_protocol/src/user_picture/UserPictureChangedEvent.h"
#include "engine/src/AttachmentDeletedEngineEvent.h"
#include "engine/src/AttachmentUpdatedEngineEvent.h"
#include "engine/src/RoomPictureEngine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserPictureEngine.h"
#include "model/media_attachments/src/AttachmentProperties.h"
#include "model/media_attachments/src/AttachmentState.h"
#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/UserPushNotificationOptions.h"
#include "model/users_rooms/src/RoomPictureProperties.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "push_notification_sender/src/impl/PushNotificationSenderImpl.h"
#include "push_notification_sender/src/impl/TextMessagePushQueue.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tests/SessionsServerFixture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/WaitUntil.h"

#include <QPointer>

#include <algorithm>
#include <functional>

// Reaches the push check directly: the fan-out itself only examines sessions of room members,
// so a missing membership there is a race that a test cannot arrange on purpose.
class EngineEventHandlerTestAccess
{
public:
    // Forwards to the handler's own check and adds nothing to the result. The class has to stay in
    // the global namespace: inside the anonymous namespace below it would be a different type, one
    // that a friend declaration in a header could not name.
    static bool isEligibleForTextMessagePushNotification(
        EngineEventHandler* handler, UserSession* session, const TextMessage& textMessage)
    {
        return handler->isEligibleForTextMessagePushNotification(session, textMessage);
    }
};

namespace sessions_test {
namespace {

using client_server_protocol::NetworkMessageType;

// Alice and Bob share a room; Alice is connected twice (desktop and phone), Bob once, and Bob
// has a second connection that never finished its handshake. Carol is in no room with them.
class EngineEventHandlerTest : public SessionsServerFixture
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
        room = addPublicRoom({ alice, bob });
        aliceDesktop = connectClientFor(createSession(alice));
        alicePhone = connectClientFor(createSession(alice, ClientType::iOS, QStringLiteral("ab")));
        bobDesktop = connectClientFor(createSession(bob));
        // Bound to a session of its own but, without a handshake, of no negotiated version.
        bobUnversioned = connectClient();
        bobUnversioned.connection->setUserSessionId(createSession(bob)->userSessionId());
        carolDesktop = connectClientFor(createSession(carol));
    }

    QList<const Client*> roomClients() const
    {
        // Four connections of the two members, with the one that lacks a handshake among them:
        // creations and changes are expected there too. Deletions are not, which is why the
        // deletion check below uses a shorter list.
        return { &aliceDesktop, &alicePhone, &bobDesktop, &bobUnversioned };
    }

    qint64 alice = 0, bob = 0, carol = 0, room = 0;
    Client aliceDesktop, alicePhone, bobDesktop, bobUnversioned, carolDesktop;
};

TEST_F(EngineEventHandlerTest, MessageEventsReachEveryMemberConnectionTheAuthorsToo)
{
    const qint64 textMessageId = addTextMessage(alice, room);
    for (const Client* client : roomClients()) {
        const auto event = client->client->waitFor<client_server_protocol::TextMessageCreatedEvent>(
            NetworkMessageType::TextMessageCreatedEvent);
        // This has to be an ASSERT, since the next line dereferences the event, which is null when
        // none came.
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(event->textMessage().textMessageId(), textMessageId);
    }
    // Checked after the members have received theirs, so the event has demonstrably been sent by
    // the time Carol's count is taken.
    EXPECT_EQ(countOfTypeUpToMarker(carolDesktop, NetworkMessageType::TextMessageCreatedEvent), 0);

    TextMessage changed
        = engine()->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
    // The message is rebuilt field by field. Only the text and the modification time differ, the
    // latter by one millisecond; ids, room and creation time stay, so it is an update of the same
    // message.
    changed = TextMessage(changed.textMessageId(), changed.userId(), changed.roomId(),
        changed.parentTextMessageId(), changed.textMessageType(), changed.textMarkupType(),
        QStringLiteral("edited"), changed.properties(), changed.createdUtcMillis(),
        changed.lastModifiedUtcMillis() + 1);
    engine()->textMessageEngine()->updateTextMessage(changed);
    for (const Client* client : roomClients()) {
        const auto event = client->client->waitFor<client_server_protocol::TextMessageChangedEvent>(
            NetworkMessageType::TextMessageChangedEvent);
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(event->textMessage().text(), QStringLiteral("edited"));
    }

    // A deletion goes only to connections past their handshake.
    engine()->textMessageEngine()->deleteTextMessageByTextMessageId(textMessageId);
    for (const Client* client : QList<const Client*> { &aliceDesktop, &alicePhone, &bobDesktop }) {
        const auto event = client->client->waitFor<client_server_protocol::TextMessageDeletedEvent>(
            NetworkMessageType::TextMessageDeletedEvent);
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(event->textMessageId(), textMessageId);
    }
    // The same connection did get the creation and the change of this message, so it is bound and
    // able to receive. The 0 therefore comes from the lack of a handshake and not from the lack of
    // a session.
    EXPECT_EQ(
        countOfTypeUpToMarker(bobUnversioned, NetworkMessageType::TextMessageDeletedEvent), 0);
    EXPECT_EQ(countOfTypeUpToMarker(carolDesktop, NetworkMessageType::TextMessageDeletedEvent), 0);
}

TEST_F(EngineEventHandlerTest, AttachmentEventsFollowTheirRoom)
{
    // Bob is the author this time, and his own connections are in the list below, so the author
    // hears of his attachment as well.
    const qint64 textMessageId = addTextMessage(bob, room);
    const qint64 attachmentId = addAttachment(textMessageId);
    for (const Client* client : roomClients()) {
        const auto event = client->client->waitFor<client_server_protocol::AttachmentCreatedEvent>(
            NetworkMessageType::AttachmentCreatedEvent);
        ASSERT_FALSE(event.isNull());
        EXPECT_EQ(event->attachment().attachmentId(), attachmentId);
    }
    EXPECT_EQ(countOfTypeUpToMarker(carolDesktop, NetworkMessageType::AttachmentCreatedEvent), 0);

    // An update whose message is gone sends nothing and says so once.
    const Attachment orphan(attachmentId, 987654, room, AttachmentState::Initial,
        QStringLiteral("file.bin"), 100, QByteArray(), AttachmentProperties(), 1, 2);
    // The capture starts only here, so critical messages from the steps before do not count. The
    // comparison below is with the complete list: a second copy of the text or another critical
    // message would fail it too.
    test_support::LogCapture log;
    // Emitted by hand because the stored attachment still has its message. The orphan names a real
    // attachment and a real room, and only the message id 987654 matches nothing, so a valid room
    // alone must not be enough to send the event.
    emit engine()->engineEvent(AttachmentUpdatedEngineEvent(orphan, orphan));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("TextMessage not found by textMessageId=987654") });
    EXPECT_EQ(countOfTypeUpToMarker(bobDesktop, NetworkMessageType::AttachmentChangedEvent), 0);

    // So does a deletion whose message is gone.
    log.clear();
    // A different id, 987655, so that this log line cannot be mistaken for the one before. The
    // deletion event carries just the attachment and message ids.
    emit engine()->engineEvent(AttachmentDeletedEngineEvent(attachmentId, 987655));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("TextMessage not found by textMessageId=987655") });
    EXPECT_EQ(countOfTypeUpToMarker(bobDesktop, NetworkMessageType::AttachmentDeletedEvent), 0);
}

TEST_F(EngineEventHandlerTest, PictureEventsCarryTheStoredOrAnEmptyPicture)
{
    const qint64 admin = addUser(QStringLiteral("admin"), true);
    // The administrator joins no room, so what this client receives is owed to the administrator
    // flag alone.
    Client adminDesktop = connectClientFor(createSession(admin));

    // The length is given explicitly and must match the literal. The hex escape ends before the P,
    // which is no hex digit, so there is 1 byte for the escape plus 9 characters, 10 in all.
    const QByteArray image("\x89PNG-bytes", 10);
    engine()->userPictureEngine()->createOrUpdateUserPicture(bob, image, UserPictureProperties());
    // The deletion follows before the test has read any event. Two separate events are expected
    // nonetheless, in this order, and the first must still carry the image although the picture is
    // gone by the time the test looks at it.
    engine()->userPictureEngine()->deleteUserPictureByUserId(bob);
    // Administrators and room-mates see Bob's picture; Carol shares no room with him.
    for (const Client* client :
        QList<const Client*> { &adminDesktop, &aliceDesktop, &bobDesktop }) {
        const auto created
            = client->client->waitFor<client_server_protocol::UserPictureChangedEvent>(
                NetworkMessageType::UserPictureChangedEvent);
        ASSERT_FALSE(created.isNull());
        EXPECT_EQ(created->userPicture().imageData(), image);
        // A second wait for the same type has to yield the next event, not the first one again. A
        // deletion has no event type of its own here: it is told as a change to a picture with an
        // empty image and with both times at 0, and the user id says whose picture went.
        const auto deleted
            = client->client->waitFor<client_server_protocol::UserPictureChangedEvent>(
                NetworkMessageType::UserPictureChangedEvent);
        ASSERT_FALSE(deleted.isNull());
        EXPECT_EQ(deleted->userPicture().userId(), bob);
        EXPECT_TRUE(deleted->userPicture().imageData().isEmpty());
        EXPECT_EQ(deleted->userPicture().createdUtcMillis(), 0);
        EXPECT_EQ(deleted->userPicture().lastModifiedUtcMillis(), 0);
    }
    EXPECT_EQ(countOfTypeUpToMarker(carolDesktop, NetworkMessageType::UserPictureChangedEvent), 0);

    engine()->roomPictureEngine()->createOrUpdateRoomPicture(room, image, RoomPictureProperties());
    engine()->roomPictureEngine()->deleteRoomPictureByRoomId(room);
    for (const Client* client : QList<const Client*> { &aliceDesktop, &bobDesktop }) {
        const auto created
            = client->client->waitFor<client_server_protocol::RoomPictureChangedEvent>(
                NetworkMessageType::RoomPictureChangedEvent);
        ASSERT_FALSE(created.isNull());
        EXPECT_EQ(created->roomPicture().imageData(), image);
        const auto deleted
            = client->client->waitFor<client_server_protocol::RoomPictureChangedEvent>(
                NetworkMessageType::RoomPictureChangedEvent);
        ASSERT_FALSE(deleted.isNull());
        EXPECT_EQ(deleted->roomPicture().roomId(), room);
        EXPECT_TRUE(deleted->roomPicture().imageData().isEmpty());
        EXPECT_EQ(deleted->roomPicture().lastModifiedUtcMillis(), 0);
    }
    // The same client did get Bob's user picture without sharing a room with him. For a room
    // picture the administrator flag is not enough: the receivers checked above are members of the
    // room.
    EXPECT_EQ(countOfTypeUpToMarker(adminDesktop, NetworkMessageType::RoomPictureChangedEvent), 0);
}

// Which changes of a user end all of his sessions a second later.
TEST_F(EngineEventHandlerTest, CredentialOrStatusChangesEndTheUsersSessions)
{
    struct Case
    {
        const char* name;
        // Takes the stored user and returns the version to store in its place. It is called in the
        // loop below, once the user of that case exists.
        std::function<User(const User&)> change;
        bool endsSessions;
    };
    // Keeps the id and the creation time and raises the modification time by one. All else is
    // passed in, so each case shows in its argument list the one thing that it changes.
    const auto rebuilt = [](const User& u, const QString& name, const QString& hash,
                             UserStatus status, bool isAdmin, const UserProperties& properties) {
        return User(u.userId(), name, hash, status, isAdmin, properties, u.createdUtcMillis(),
            u.lastModifiedUtcMillis() + 1);
    };
    // The lambdas hold the helper above by reference, which works because the list is used up
    // before this function returns.
    const QList<Case> cases = {
        { "user name",
            [&](const User& u) {
                return rebuilt(u, u.userName() + QStringLiteral("2"), u.passwordHash(), u.status(),
                    u.isAdmin(), u.properties());
            },
            true },
        { "password",
            [&](const User& u) {
                return rebuilt(u, u.userName(), User::passwordHash(QStringLiteral("new secret")),
                    u.status(), u.isAdmin(), u.properties());
            },
            true },
        { "suspension",
            [&](const User& u) {
                return rebuilt(u, u.userName(), u.passwordHash(), UserStatus::Suspended,
                    u.isAdmin(), u.properties());
            },
            true },
        { "title",
            [&](const User& u) {
                UserProperties properties = u.properties();
                properties.setTitle(QStringLiteral("Dr."));
                return rebuilt(
                    u, u.userName(), u.passwordHash(), u.status(), u.isAdmin(), properties);
            },
            false },
        { "administrator flag",
            [&](const User& u) {
                return rebuilt(
                    u, u.userName(), u.passwordHash(), u.status(), !u.isAdmin(), u.properties());
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a user of its own, for example "user-password", so the sessions ended by
        // one case cannot influence the next.
        const qint64 userId = addUser(QStringLiteral("user-%1").arg(c.name));
        // A QPointer turns null when its object is destroyed, which is how the end of a session is
        // seen here. A plain pointer would dangle after that and could not be asked.
        QPointer<UserSession> desktop = createSession(userId);
        // No client connects to this session, so the cases also show that a session without a
        // connection ends along with the connected one.
        QPointer<UserSession> phone
            = createSession(userId, ClientType::Android, QStringLiteral("t"));
        const Client client = connectClientFor(desktop);
        const User user = engine()->userEngine()->findUserByUserId(userId);
        inEventLoop([&] { engine()->userEngine()->updateUser(c.change(user)); });
        // Not at once: the answer to the change goes out first.
        spin(100);
        EXPECT_FALSE(desktop.isNull());
        EXPECT_FALSE(phone.isNull());
        if (c.endsSessions) {
            // The wait ends when both sessions are gone; if one of them stays, the wait runs out
            // and the test stops at this case.
            ASSERT_TRUE(
                test_support::waitUntil([&] { return desktop.isNull() && phone.isNull(); }));
            // The client must notice as well: with the session its connection is closed.
            EXPECT_TRUE(client.client->waitForDisconnected());
        } else {
            // Together with the 100 ms above this makes 1400 ms since the change, past the second
            // after which the sessions would have ended. A shorter wait would pass even if they
            // were about to end.
            spin(1300);
            EXPECT_FALSE(desktop.isNull());
            EXPECT_FALSE(phone.isNull());
        }
    }
}

TEST_F(EngineEventHandlerTest, NewUsersJoinTheRoomsFlaggedForThem)
{
    QList<qint64> flagged;
    // Two rooms, because a single one would not show whether the search stops at the first flagged
    // room.
    for (int i = 0; i < 2; ++i) {
        const qint64 roomId = engine()->roomEngine()->nextRoomId();
        RoomProperties properties;
        properties.setAutoAddNewUsersToThisRoom(true);
        // Carol is the first member, so the newcomer is added to a room that already has someone
        // in it.
        engine()->roomEngine()->createRoom(
            Room(roomId, RoomType::Public, QStringLiteral("everyone %1").arg(i), properties, 1, 2),
            UserToRoomRelationSet(
                { UserToRoomRelation(carol, roomId, UserToRoomRelationProperties()) }));
        flagged.append(roomId);
    }
    const qint64 newcomer = addUser(QStringLiteral("newcomer"));
    const FlatSet<qint64> rooms = engine()->userToRoomRelationEngine()->roomIdsByUserId(newcomer);
    // Compared as a whole, so a flagged room left out fails the test just as a room too many does.
    EXPECT_EQ(rooms, FlatSet<qint64>(flagged));
    EXPECT_FALSE(rooms.contains(room));
}

// Who of a room's sessions qualifies for a push of a new message, read from the real push
// sender's queue of waiting pushes.
TEST_F(EngineEventHandlerTest, OnlyEligibleSessionsArePushedANewMessage)
{
    // The queue is read through the concrete sender class. If the server held another kind of
    // sender the cast would give null, and the check below stops the test before the lambda can
    // use it.
    auto* sender = dynamic_cast<push_notification_sender_impl::PushNotificationSenderImpl*>(
        server()->pushNotificationSender());
    ASSERT_NE(sender, nullptr);
    // Collects the device tokens of the waiting pushes. They are sorted so that the result does
    // not depend on the queue's order, and duplicates are kept, so two pushes to one phone would
    // show as two entries.
    const auto queuedRecipients = [&] {
        QList<QString> tokens;
        for (const auto& [due, item] : sender->textMessagePushQueue()->items())
            tokens.append(item.context.clientDeviceToken());
        std::sort(tokens.begin(), tokens.end());
        return tokens;
    };
    const qint64 muted = addUser(QStringLiteral("muted"));
    const qint64 switchedOff = addUser(QStringLiteral("switched-off"));
    const qint64 sleepingOnly = addUser(QStringLiteral("sleeping-only"));
    const qint64 pushRoom = addPublicRoom({ alice, bob, muted, switchedOff, sleepingOnly });
    UserToRoomRelationProperties mutedProperties;
    // The mute belongs to the relation of this user with this room, so it is stored through the
    // relation engine and not with the user or his session.
    mutedProperties.setIsNotificationsMuted(true);
    engine()->userToRoomRelationEngine()->updateUserToRoomRelation(
        UserToRoomRelation(muted, pushRoom, mutedProperties));

    // Alice writes; her phone (with a token) is hers, so no push. Bob's phone qualifies.
    createSession(bob, ClientType::iOS, QStringLiteral("bob-phone"));
    // Each of the next three phones has one reason of its own to be left out: the muted relation,
    // a first option that is false, or a first option that is true with a set that holds only 6.
    createSession(muted, ClientType::Android, QStringLiteral("muted-phone"));
    createSession(switchedOff, ClientType::iOS, QStringLiteral("off-phone"))
        ->setUserPushNotificationOptions(UserPushNotificationOptions(false, { 2, 3 }));
    createSession(sleepingOnly, ClientType::iOS, QStringLiteral("sleeping-phone"))
        ->setUserPushNotificationOptions(UserPushNotificationOptions(true, { 6 }));
    // A member of the message's room but not of the push room: Carol shares neither.
    createSession(carol, ClientType::iOS, QStringLiteral("carol-phone"));

    const qint64 textMessageId = addTextMessage(alice, pushRoom);
    // No push before the message is in the file, which its pass commits when the loop runs.
    EXPECT_TRUE(queuedRecipients().isEmpty());
    // The result of the wait is not looked at. If it runs out, the list is still empty and the
    // next comparison fails and prints both sides.
    test_support::waitUntil([&] { return !queuedRecipients().isEmpty(); });
    EXPECT_EQ(queuedRecipients(), QList<QString>({ QStringLiteral("bob-phone") }));
    // The token alone would not tell which message the entry is for, so the recipient and the
    // message id are checked as well.
    for (const auto& [due, item] : sender->textMessagePushQueue()->items()) {
        EXPECT_EQ(item.context.recipientUserId(), bob);
        EXPECT_EQ(item.payload.textMessageId(), textMessageId);
    }
    // The author's own connections still got the event.
    const auto event = alicePhone.client->waitFor<client_server_protocol::TextMessageCreatedEvent>(
        NetworkMessageType::TextMessageCreatedEvent);
    ASSERT_FALSE(event.isNull());
    EXPECT_EQ(event->textMessage().textMessageId(), textMessageId);

    // Pushes off for both platforms: the events still go out, nobody is queued.
    engine()->serverPropertyEngine()->setServerPushNotificationOptions(
        ServerPushNotificationOptions(
            false, false, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS()));
    const qint64 quietMessageId = addTextMessage(alice, pushRoom);
    EXPECT_EQ(queuedRecipients(), QList<QString>({ QStringLiteral("bob-phone") }));
    // The wait above has already taken the event of the first message, so this one must belong to
    // the second. It shows that switching pushes off leaves the delivery to connected clients as
    // it was.
    const auto quietEvent
        = alicePhone.client->waitFor<client_server_protocol::TextMessageCreatedEvent>(
            NetworkMessageType::TextMessageCreatedEvent);
    ASSERT_FALSE(quietEvent.isNull());
    EXPECT_EQ(quietEvent->textMessage().textMessageId(), quietMessageId);
}

TEST_F(EngineEventHandlerTest, PushCheckOfANonMemberSaysWhichMembershipIsMissing)
{
    // The check runs on the handler that the server made for itself, found among its child
    // objects; the test does not build a second one.
    auto* handler = server()->findChild<EngineEventHandler*>();
    ASSERT_NE(handler, nullptr);
    // An iOS session with a device token, like Bob's phone that does qualify in the test above, so
    // that the membership is what decides.
    UserSession* carolPhone = createSession(carol, ClientType::iOS, QStringLiteral("carol-phone"));
    const TextMessage message = engine()->textMessageEngine()->findTextMessageByTextMessageId(
        addTextMessage(alice, room));
    ASSERT_FALSE(message.isNull());
    test_support::LogCapture log;
    // The answer has to be a plain false: a relation that does not exist is logged and must not
    // end in a crash or count as permission to push.
    EXPECT_FALSE(EngineEventHandlerTestAccess::isEligibleForTextMessagePushNotification(
        handler, carolPhone, message));
    // Each arg() call fills the lowest marker that is left, so the user id goes to %1 and the room
    // id to %2. With user 3 and room 1 the text would end in "userId=3 and roomId=1".
    EXPECT_EQ(log.texts(QtCriticalMsg),
        QStringList { QStringLiteral("UserToRoomRelation not found by userId=%1 and roomId=%2")
                          .arg(carol)
                          .arg(room) });
}

} // namespace
} // namespace sessions_test
