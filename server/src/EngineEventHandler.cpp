/*
 * Translates engine events into what clients see. One slot receives each event and picks a path by
 * its type: changes of users, rooms and memberships only ask for a delayed, merged resync, while
 * messages, attachments and pictures are sent at once as events of their own. Recipients are found
 * through ConnectionSelector, or come with the event when the object is already gone. A new text
 * message may also lead to push notifications, which wait for the commit and are then decided
 * session by session. Some handlers change the engine themselves, so the slot can be entered again
 * before it returns.
 */
#include "server/src/EngineEventHandler.h"

#include "client_server_protocol/src/attachment/create/AttachmentCreatedEvent.h"
#include "client_server_protocol/src/attachment/delete/AttachmentDeletedEvent.h"
#include "client_server_protocol/src/attachment/update/AttachmentChangedEvent.h"
#include "client_server_protocol/src/room_picture/RoomPictureChangedEvent.h"
#include "client_server_protocol/src/text_message/create/TextMessageCreatedEvent.h"
#include "client_server_protocol/src/text_message/delete/TextMessageDeletedEvent.h"
#include "client_server_protocol/src/text_message/update/TextMessageChangedEvent.h"
#include "client_server_protocol/src/user_picture/UserPictureChangedEvent.h"
#include "engine/src/AttachmentCreatedEngineEvent.h"
#include "engine/src/AttachmentDeletedEngineEvent.h"
#include "engine/src/AttachmentUpdatedEngineEvent.h"
#include "engine/src/ChatHistoryClearedEngineEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/RoomCreatedEngineEvent.h"
#include "engine/src/RoomDeletedEngineEvent.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/RoomPictureCreatedEngineEvent.h"
#include "engine/src/RoomPictureDeletedEngineEvent.h"
#include "engine/src/RoomPictureEngine.h"
#include "engine/src/RoomPictureUpdatedEngineEvent.h"
#include "engine/src/RoomUpdatedEngineEvent.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/TextMessageDeletedEngineEvent.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/TextMessagesCreatedEngineEvent.h"
#include "engine/src/TextMessagesUpdatedEngineEvent.h"
#include "engine/src/UserCreatedEngineEvent.h"
#include "engine/src/UserDeletedEngineEvent.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserPictureChangedEngineEvent.h"
#include "engine/src/UserPictureCreatedEngineEvent.h"
#include "engine/src/UserPictureDeletedEngineEvent.h"
#include "engine/src/UserPictureEngine.h"
#include "engine/src/UserToRoomRelationCreatedEngineEvent.h"
#include "engine/src/UserToRoomRelationDeletedEngineEvent.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/src/UserToRoomRelationUpdatedEngineEvent.h"
#include "engine/src/UserUpdatedEngineEvent.h"
#include "foundation/commit_gate/src/CommitGate.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/UserPushNotificationOptions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/PresenceStatus.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomPictureProperties.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "push_notification_sender/src/PushNotificationSender.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/DataSyncRequiredEventSender.h"
#include "server/src/OrlimoServer.h"
#include "server/src/PresenceStatusManager.h"
#include "server/src/ServerPropertyChangedEngineEventHandler.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QPointer>
#include <QTimer>

namespace {

// Ending the sessions a little later lets the answer to the request that changed the user
// reach the client first.
constexpr int kUserSessionDeletionDelayInMillis = 1000;

// The fan-out's own not-found lines, which end with the id (the engine's texts add a full stop).
QString textMessageNotFoundText(qint64 textMessageId)
{
    return QStringLiteral("TextMessage not found by textMessageId=")
        + QString::number(textMessageId);
}

QString userToRoomRelationNotFoundText(qint64 userId, qint64 roomId)
{
    return QStringLiteral("UserToRoomRelation not found by userId=") + QString::number(userId)
        + QStringLiteral(" and roomId=") + QString::number(roomId);
}

} // namespace

EngineEventHandler::EngineEventHandler(OrlimoServer* server)
    : QObject(server)
    , m_server(server)
{
    // Both helpers must exist before the connection below is made, as the slot uses them without a
    // null check. As children of this handler they are deleted with it.
    m_dataSyncRequiredEventSender = new DataSyncRequiredEventSender(server, this);
    m_serverPropertyChangedEngineEventHandler
        = new ServerPropertyChangedEngineEventHandler(server, this);
    connect(server->engine(), &Engine::engineEvent, this, &EngineEventHandler::onEngineEvent);
}

// The type of the event is the only evidence for the static casts, so a case must name exactly the
// class that the engine raises for that type. Recipients that the engine can still work out are
// asked for here, at the time of the event.
void EngineEventHandler::onEngineEvent(const EngineEvent& event)
{
    UserEngine* userEngine = m_server->engine()->userEngine();
    switch (event.type().value()) {
    case EngineEventType::UserCreated:
        handle(static_cast<const UserCreatedEngineEvent&>(event));
        break;
    case EngineEventType::UserUpdated:
        handle(static_cast<const UserUpdatedEngineEvent&>(event));
        break;
    // The recipients come with the event, as they do for a deleted room, a cleared history and a
    // deleted membership. The cases for created and updated objects ask the engine instead, which
    // still knows the object.
    case EngineEventType::UserDeleted:
        sendDataSyncRequiredEvent(
            static_cast<const UserDeletedEngineEvent&>(event).m_usersToNotify);
        break;
    case EngineEventType::UserPictureCreated:
        sendUserPictureChangedEvent(
            static_cast<const UserPictureCreatedEngineEvent&>(event).m_userId);
        break;
    case EngineEventType::UserPictureChanged:
        sendUserPictureChangedEvent(
            static_cast<const UserPictureChangedEngineEvent&>(event).m_userId);
        break;
    // Shares the path of the other two picture events: the lookup there finds no picture any more,
    // and an empty one is sent in its place.
    case EngineEventType::UserPictureDeleted:
        sendUserPictureChangedEvent(
            static_cast<const UserPictureDeletedEngineEvent&>(event).m_userId);
        break;
    case EngineEventType::RoomCreated:
        sendDataSyncRequiredEvent(userEngine->userIdsByRoomId(
            static_cast<const RoomCreatedEngineEvent&>(event).m_roomId));
        break;
    case EngineEventType::RoomUpdated:
        sendDataSyncRequiredEvent(userEngine->userIdsByRoomId(
            static_cast<const RoomUpdatedEngineEvent&>(event).m_roomId));
        break;
    case EngineEventType::RoomDeleted:
        sendDataSyncRequiredEvent(
            static_cast<const RoomDeletedEngineEvent&>(event).m_usersToNotify);
        break;
    case EngineEventType::RoomPictureCreated:
        sendRoomPictureUpdatedEvent(
            static_cast<const RoomPictureCreatedEngineEvent&>(event).m_roomId);
        break;
    case EngineEventType::RoomPictureUpdated:
        sendRoomPictureUpdatedEvent(
            static_cast<const RoomPictureUpdatedEngineEvent&>(event).m_roomId);
        break;
    case EngineEventType::RoomPictureDeleted:
        handle(static_cast<const RoomPictureDeletedEngineEvent&>(event));
        break;
    case EngineEventType::ChatHistoryCleared:
        sendDataSyncRequiredEvent(
            static_cast<const ChatHistoryClearedEngineEvent&>(event).m_usersToNotify);
        break;
    // The resync reaches further than the room that was joined: if user 7 is in room 1 and now
    // joins room 2, the members of room 1 are asked to synchronise as well.
    case EngineEventType::UserToRoomRelationCreated:
        sendDataSyncRequiredEvent(
            m_server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(
                static_cast<const UserToRoomRelationCreatedEngineEvent&>(event).m_userId));
        break;
    case EngineEventType::UserToRoomRelationUpdated:
        sendDataSyncRequiredEvent(
            m_server->engine()->userToRoomRelationEngine()->userIdsByMutualRooms(
                static_cast<const UserToRoomRelationUpdatedEngineEvent&>(event).m_userId));
        break;
    // The engine supplies the list, because someone who has just left a room can no longer be
    // reached through it by a query for mutual rooms.
    case EngineEventType::UserToRoomRelationDeleted:
        sendDataSyncRequiredEvent(
            static_cast<const UserToRoomRelationDeletedEngineEvent&>(event).m_usersToNotify);
        break;
    case EngineEventType::TextMessagesCreated:
        handle(static_cast<const TextMessagesCreatedEngineEvent&>(event));
        break;
    case EngineEventType::TextMessagesUpdated:
        handle(static_cast<const TextMessagesUpdatedEngineEvent&>(event));
        break;
    case EngineEventType::TextMessageDeleted:
        handle(static_cast<const TextMessageDeletedEngineEvent&>(event));
        break;
    case EngineEventType::AttachmentCreated:
        handle(static_cast<const AttachmentCreatedEngineEvent&>(event));
        break;
    case EngineEventType::AttachmentUpdated:
        handle(static_cast<const AttachmentUpdatedEngineEvent&>(event));
        break;
    case EngineEventType::AttachmentDeleted:
        handle(static_cast<const AttachmentDeletedEngineEvent&>(event));
        break;
    case EngineEventType::ServerPropertyChanged:
        m_serverPropertyChangedEngineEventHandler->handle(
            static_cast<const ServerPropertyChangedEngineEvent&>(event));
        break;
    // Event types without a case have no effect on clients through this handler and are passed
    // over without a log line.
    default:
        break;
    }
}

void EngineEventHandler::handle(const UserCreatedEngineEvent& event)
{
    Engine* engine = m_server->engine();
    // Asked before the rooms below are joined, so a user without a membership is announced to the
    // administrators alone. The memberships then add their own requests, and the sender merges
    // those that follow within its quiet period into one resync.
    sendDataSyncRequiredEvent(engine->userEngine()->usersToNotifyAboutUserEvent(event.m_userId));
    // Each membership raises its own engine events, handled at once, nested in this one.
    const RoomSet rooms = engine->roomEngine()->allRooms();
    for (const Room& room : rooms.rooms()) {
        // Rooms without this option are left alone; in the others the new user starts with default
        // relation properties.
        if (room.properties().autoAddNewUsersToThisRoom()) {
            engine->userToRoomRelationEngine()->createUserToRoomRelation(
                UserToRoomRelation(event.m_userId, room.roomId(), UserToRoomRelationProperties()));
        }
    }
}

void EngineEventHandler::handle(const UserUpdatedEngineEvent& event)
{
    const User& user = event.m_user;
    const User& oldUser = event.m_oldUser;
    // The first two tests compare old and new, the third looks at the new status alone. Changing
    // just the administrator flag of an Active user therefore keeps the sessions, while any update
    // of a user who is not Active ends them, even if the status was the same before.
    if (user.userName() != oldUser.userName() || user.passwordHash() != oldUser.passwordHash()
        || user.status() != UserStatus(UserStatus::Active)) {
        const QList<UserSession*> sessions
            = m_server->userSessionPool()->userSessionsByUserId(user.userId());
        // The session is the context object of its timer, so if it is deleted within the second,
        // the call is dropped instead of reaching a dead pointer. A second update in that time
        // starts another timer, which does no harm because deleteLater may be requested
        // repeatedly. Sessions opened after this point are not in the list and stay.
        for (UserSession* session : sessions)
            QTimer::singleShot(kUserSessionDeletionDelayInMillis, session, &QObject::deleteLater);
    }
    // If no other request follows, this goes out after 100 ms, well before the sessions end at
    // 1000 ms, so the user's own clients can still receive it.
    sendDataSyncRequiredEvent(
        m_server->engine()->userEngine()->usersToNotifyAboutUserEvent(user.userId()));
}

void EngineEventHandler::handle(const RoomPictureDeletedEngineEvent& event)
{
    // No lookup is needed: the deletion is told as a picture that has the room's id but no data.
    sendToAllConnectionsOfRoom(event.m_roomId,
        client_server_protocol::RoomPictureChangedEvent(
            RoomPicture(event.m_roomId, QByteArray(), RoomPictureProperties(), 0, 0)));
}

void EngineEventHandler::handle(const TextMessagesCreatedEngineEvent& event)
{
    // A batch is taken apart into single messages, in list order, and each has its own event and
    // its own decision about push notifications.
    for (const TextMessage& textMessage : event.m_textMessages)
        handleCreatedTextMessage(textMessage);
}

void EngineEventHandler::handle(const TextMessagesUpdatedEngineEvent& event)
{
    // Changed messages cause events only; push notifications are reserved for created ones.
    for (const TextMessage& textMessage : event.m_textMessages) {
        sendToEachConnectionOfRoom(
            textMessage.roomId(), client_server_protocol::TextMessageChangedEvent(textMessage));
    }
}

void EngineEventHandler::handle(const TextMessageDeletedEngineEvent& event)
{
    // The event carries the deleted message itself, which still gives the room id although the
    // message is gone from the engine.
    const TextMessage& textMessage = event.m_deletedTextMessage;
    sendToAllConnectionsOfRoom(textMessage.roomId(),
        client_server_protocol::TextMessageDeletedEvent(textMessage.textMessageId()));
}

void EngineEventHandler::handle(const AttachmentCreatedEngineEvent& event)
{
    // The attachment knows its room, so unlike the two handlers below this one does not need to
    // find the text message.
    sendToEachConnectionOfRoom(event.m_attachment.roomId(),
        client_server_protocol::AttachmentCreatedEvent(event.m_attachment));
}

void EngineEventHandler::handle(const AttachmentUpdatedEngineEvent& event)
{
    const Attachment& attachment = event.m_attachment;
    // The message serves only as proof that the attachment still belongs to something; the room id
    // and the content of the event come from the attachment.
    const TextMessage textMessage
        = m_server->engine()->textMessageEngine()->findTextMessageByTextMessageId(
            attachment.textMessageId());
    // Without its message the change is logged and no client hears of it.
    if (textMessage.isNull()) {
        qCritical().noquote() << textMessageNotFoundText(attachment.textMessageId());
        return;
    }
    sendToEachConnectionOfRoom(
        attachment.roomId(), client_server_protocol::AttachmentChangedEvent(attachment));
}

void EngineEventHandler::handle(const AttachmentDeletedEngineEvent& event)
{
    // This event has ids only, so the message is the one way to the room. It must still exist when
    // the event is handled; otherwise there is nobody to address and the log line is all that
    // remains.
    const TextMessage textMessage
        = m_server->engine()->textMessageEngine()->findTextMessageByTextMessageId(
            event.m_textMessageId);
    if (textMessage.isNull()) {
        qCritical().noquote() << textMessageNotFoundText(event.m_textMessageId);
        return;
    }
    sendToAllConnectionsOfRoom(
        textMessage.roomId(), client_server_protocol::AttachmentDeletedEvent(event.m_attachmentId));
}

void EngineEventHandler::sendDataSyncRequiredEvent(const FlatSet<qint64>& userIds)
{
    // Nothing is sent yet: the ids join those already pending, and a user named by several events
    // in a burst is served once.
    m_dataSyncRequiredEventSender->sendToUsers(userIds);
}

void EngineEventHandler::sendUserPictureChangedEvent(qint64 userId)
{
    // The picture is read from the engine instead of the event, so clients get the state at the
    // time of sending.
    UserPicture picture = m_server->engine()->userPictureEngine()->findUserPictureByUserId(userId);
    // A null picture would not say whose it is. The replacement keeps the user id and has empty
    // data, which is how clients learn that the picture was removed.
    if (picture.isNull())
        picture = UserPicture(userId, QByteArray(), UserPictureProperties(), 0, 0);
    // Goes to the administrators and to the members of the user's rooms, because a user picture
    // belongs to no single room.
    ConnectionSelector(m_server).connectionsOfObservingUsers(userId).sendToAll(
        client_server_protocol::UserPictureChangedEvent(picture));
}

void EngineEventHandler::sendRoomPictureUpdatedEvent(qint64 roomId)
{
    RoomPicture picture = m_server->engine()->roomPictureEngine()->findRoomPictureByRoomId(roomId);
    // As with user pictures, the room id must survive in the event even when there is no picture
    // to show.
    if (picture.isNull())
        picture = RoomPicture(roomId, QByteArray(), RoomPictureProperties(), 0, 0);
    sendToAllConnectionsOfRoom(roomId, client_server_protocol::RoomPictureChangedEvent(picture));
}

void EngineEventHandler::handleCreatedTextMessage(const TextMessage& textMessage)
{
    // Connected clients get the event first, whatever the push settings are; the early return
    // below concerns push notifications only.
    sendToEachConnectionOfRoom(
        textMessage.roomId(), client_server_protocol::TextMessageCreatedEvent(textMessage));
    const ServerPushNotificationOptions pushOptions
        = m_server->engine()->serverPropertyEngine()->serverPushNotificationOptions();
    PushNotificationSender* pushSender = m_server->pushNotificationSender();
    // These tests need no walk over sessions, so a server where push is off, has no sender or has
    // no device token registered stops here without queuing anything for the commit.
    if (!pushOptions.isPushNotificationsEnabledForAndroidOrIOS() || !pushSender
        || !UserSession::isAnyClientDeviceTokenSet())
        return;
    // A push announces the message as firmly as an event does: after the pass's commit only.
    QPointer<EngineEventHandler> self(this);
    // The callback may run after this method has returned, and either object can be gone by then;
    // a QPointer turns null in that case, where a plain pointer would dangle.
    QPointer<PushNotificationSender> sender(pushSender);
    // The message is captured by value, since the reference belongs to an event that need not
    // outlive the call.
    CommitGate::ofThisThread().runWhenDurable([self, sender, textMessage] {
        if (!self || !sender)
            return;
        // One room's users are distinct and a session has one user: no seen-set is needed.
        OrlimoServer* server = self->m_server;
        // Members and sessions are looked up when the callback runs: a session that ended before
        // the commit is not notified, and one that began in the meantime is.
        const QList<UserSession*> sessions = server->userSessionPool()->userSessionsByUserIds(
            server->engine()->userEngine()->userIdsByRoomId(textMessage.roomId()));
        for (UserSession* session : sessions) {
            // Decided per session, so a user with two devices can get a notification on both, or
            // on only one if the options of the sessions differ.
            if (self->isEligibleForTextMessagePushNotification(session, textMessage))
                sender->sendTextMessagePushNotification(
                    textMessage, session->pushDeliveryContext());
        }
    });
}

// True only if every test passes. The tests on the session and the author come first because they
// need no lookup in the engine. A missing relation or user counts as not eligible and is logged,
// whereas an ordinary refusal is silent.
bool EngineEventHandler::isEligibleForTextMessagePushNotification(
    UserSession* userSession, const TextMessage& textMessage)
{
    if (userSession->clientDeviceToken().isEmpty())
        return false;
    const qint64 userId = userSession->userId();
    // Authors are not notified of their own messages, on any of their devices.
    if (textMessage.userId() == userId)
        return false;
    Engine* engine = m_server->engine();
    const UserToRoomRelation relation
        = engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(
            userId, textMessage.roomId());
    // The caller took the user from the members of this very room, so a missing relation means
    // that the data disagree and is reported as an error.
    if (relation.isNull()) {
        qCritical().noquote() << userToRoomRelationNotFoundText(userId, textMessage.roomId());
        return false;
    }
    // Muting applies to this user in this room and overrules the options of every session the user
    // has.
    if (relation.properties().isNotificationsMuted())
        return false;
    const User user = engine->userEngine()->findUserByUserId(userId);
    if (user.isNull()) {
        qCritical().noquote() << EngineError::msgUserNotFoundByUserId(userId);
        return false;
    }
    // These options belong to the session, not to the user, so each device can have its own.
    const UserPushNotificationOptions& options = userSession->userPushNotificationOptions();
    if (!options.isPushNotificationsEnabled())
        return false;
    // A server built without the presence manager shows every logged-in user as Available,
    // the status of one who chose nothing else.
    const PresenceStatusManager* presence = m_server->presenceStatusManager();
    const PresenceStatus finalStatus
        = presence ? presence->finalPresenceStatusByUserId(userId) : PresenceStatus::Available;
    // The options hold statuses as qint8 numbers, hence the cast. If the list names just
    // Available, a user with any other final status gets no push, and an empty list turns push off
    // altogether.
    return options.presenceStatusesWithPushEnabled().contains(
        static_cast<qint8>(finalStatus.value()));
}

void EngineEventHandler::sendToEachConnectionOfRoom(
    qint64 roomId, const client_server_protocol::NetworkMessage& message)
{
    // Created and changed messages and attachments take this way; deletions and room pictures use
    // sendToAllConnectionsOfRoom. Both address the same connections, one per session of the room's
    // members.
    TcpConnection::sendToEach(ConnectionSelector(m_server).connectionsByRoomId(roomId), message);
}

void EngineEventHandler::sendToAllConnectionsOfRoom(
    qint64 roomId, const client_server_protocol::NetworkMessage& message)
{
    // The selector is a temporary that lasts until the end of this statement, so the list is built
    // and used before the event loop can run and invalidate its connections.
    ConnectionSelector(m_server).connectionsByRoomId(roomId).sendToAll(message);
}
