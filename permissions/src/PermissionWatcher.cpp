/*
 * Keeps one permission decision current by turning engine events into new evaluations. An event
 * first passes concerns(), which compares its ids with the recorded dependencies; on a match
 * refresh() empties that record, runs the rule's determinePermission() and emits changed() if the
 * result differs. The lookups such as findUser() and roomRights() fill the record as a side effect
 * of reading the engine, so it describes what the latest evaluation looked at. A rule that tracks
 * dependencies but reads the engine by another route would miss the events about what it read
 * there.
 */
#include "permissions/src/PermissionWatcher.h"

#include "engine/src/AttachmentCreatedEngineEvent.h"
#include "engine/src/AttachmentDeletedEngineEvent.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/AttachmentUpdatedEngineEvent.h"
#include "engine/src/ChatHistoryClearedEngineEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/RoomCreatedEngineEvent.h"
#include "engine/src/RoomDeletedEngineEvent.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/RoomUpdatedEngineEvent.h"
#include "engine/src/TextMessageDeletedEngineEvent.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/TextMessagesCreatedEngineEvent.h"
#include "engine/src/TextMessagesUpdatedEngineEvent.h"
#include "engine/src/UserCreatedEngineEvent.h"
#include "engine/src/UserDeletedEngineEvent.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationCreatedEngineEvent.h"
#include "engine/src/UserToRoomRelationDeletedEngineEvent.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/src/UserToRoomRelationUpdatedEngineEvent.h"
#include "engine/src/UserUpdatedEngineEvent.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "permissions/src/PermissionUtil.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

// No decision is made here: while the base is under construction a virtual call would reach
// PermissionWatcher's own determinePermission() and not the rule's. Until the subclass calls
// refresh(), permission() returns a default-constructed Permission.
PermissionWatcher::PermissionWatcher(qint64 requesterUserId, Engine* engine, QObject* parent)
    : QObject(parent)
    , m_requesterUserId(requesterUserId)
    , m_engine(engine)
{
    // The slot is virtual, so this pointer to member reaches an override in a subclass. Qt drops
    // the connection when either object is destroyed, which also ends it for the short-lived
    // watchers of decisionOf().
    connect(m_engine, &Engine::engineEvent, this, &PermissionWatcher::onEngineEvent,
        Qt::AutoConnection);
}

PermissionWatcher::~PermissionWatcher() = default;

// The fallback denies, so a rule that lacks its own override grants nothing and shows up in the
// log.
Permission PermissionWatcher::determinePermission() const
{
    qCritical().noquote() << "Implement me in subclass";
    return Permission::denied();
}

void PermissionWatcher::onEngineEvent(const EngineEvent& event)
{
    if (concerns(event))
        refresh();
}

void PermissionWatcher::setRequesterUserId(qint64 requesterUserId)
{
    // The id must be set before the refresh, which also replaces the recorded user ids; with the
    // old record kept, events about the new requester could be ignored.
    m_requesterUserId = requesterUserId;
    refresh();
}

void PermissionWatcher::refresh()
{
    // The lookups only add to the record, so it is emptied before determinePermission() refills
    // it. Otherwise ids read by earlier decisions would pile up and cause needless evaluations.
    m_dependencies.clear();
    const Permission permission = determinePermission();
    // Even when the decision is unchanged, the new dependencies stay in force: the same denial may
    // now rest on other users or rooms than before.
    if (permission == m_permission)
        return;
    // Stored before the signal, so a directly connected slot that calls permission() gets the new
    // decision.
    m_permission = permission;
    emit changed();
}

bool PermissionWatcher::isActiveAdmin() const { return isActiveAdmin(findUser(m_requesterUserId)); }

// The admin flag alone is not enough: the account must also be active, and a null user counts as
// no admin. This overload notes no dependency, so a tracking rule should pass a user it got from
// findUser().
bool PermissionWatcher::isActiveAdmin(const User& user) const
{
    return !user.isNull() && user.isAdmin() && user.status() == UserStatus::Active;
}

bool PermissionWatcher::isRoomModerator(qint64 roomId) const
{
    // The room is noted even when no membership turns up, so a requester who joins later gets a
    // new decision.
    const UserToRoomRelation membership = findMembership(m_requesterUserId, roomId);
    if (membership.isNull()) {
        qCritical().noquote() << EngineError::msgUserToRoomRelationNotFound(
            m_requesterUserId, roomId);
        return false;
    }
    return membership.properties().isModerator();
}

User PermissionWatcher::findUser(qint64 userId) const
{
    // The id is noted whatever the lookup finds. A decision that was denied because the user is
    // missing has to be made again when UserCreated names that id; the other lookups follow the
    // same pattern.
    m_dependencies.userIds.insert(userId);
    return m_engine->userEngine()->findUserByUserId(userId);
}

Room PermissionWatcher::findRoom(qint64 roomId) const
{
    m_dependencies.roomIds.insert(roomId);
    return m_engine->roomEngine()->findRoomByRoomId(roomId);
}

UserToRoomRelation PermissionWatcher::findMembership(qint64 userId, qint64 roomId) const
{
    // The room id stands for the membership, because concerns() matches relation events by room
    // alone. After a lookup of user 5 in room 9 only 9 is noted, so a change to user 6's
    // membership in room 9 also leads to a new evaluation, at worst a superfluous one.
    m_dependencies.roomIds.insert(roomId);
    return m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(
        userId, roomId);
}

TextMessage PermissionWatcher::findTextMessage(qint64 textMessageId) const
{
    m_dependencies.textMessageIds.insert(textMessageId);
    TextMessage textMessage
        = m_engine->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
    // Clearing a room's history may take the message without an event of its own.
    if (!textMessage.isNull())
        m_dependencies.roomIds.insert(textMessage.roomId());
    return textMessage;
}

Attachment PermissionWatcher::findAttachment(qint64 attachmentId) const
{
    m_dependencies.attachmentIds.insert(attachmentId);
    Attachment attachment
        = m_engine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    // The owning message and room are noted too, so an event about either one reaches a rule that
    // looked up just the attachment.
    if (!attachment.isNull()) {
        m_dependencies.roomIds.insert(attachment.roomId());
        m_dependencies.textMessageIds.insert(attachment.textMessageId());
    }
    return attachment;
}

Room PermissionWatcher::findPrivateRoom(qint64 userId, qint64 otherUserId) const
{
    // Any room or membership may become the private room of the two.
    m_dependencies.allRooms = true;
    // The flag widens only the room test in concerns(); user events are still matched by id, so
    // both users need their own entries.
    m_dependencies.userIds.insert(userId);
    m_dependencies.userIds.insert(otherUserId);
    return m_engine->roomEngine()->findPrivateRoomByUserIds(userId, otherUserId);
}

FlatSet<qint64> PermissionWatcher::moderatorUserIds(qint64 roomId) const
{
    // The room id is enough here, as a moderator gained or lost arrives as a relation event of
    // that room.
    m_dependencies.roomIds.insert(roomId);
    return m_engine->userToRoomRelationEngine()->moderatorUserIdsByRoomId(roomId);
}

GlobalPermissions PermissionWatcher::globalRights() const
{
    // PermissionUtil reads the engine without these lookups, so the dependency has to be noted by
    // hand. Server-wide levels have no id to note; concerns() lets ServerPropertyChanged through
    // regardless.
    m_dependencies.userIds.insert(m_requesterUserId);
    return PermissionUtil::finalPersonalGlobalPermissions(m_requesterUserId, m_engine);
}

RoomPermissions PermissionWatcher::roomRights(qint64 roomId) const
{
    // The result rests on user, room and membership; the room id covers the last two.
    m_dependencies.userIds.insert(m_requesterUserId);
    m_dependencies.roomIds.insert(roomId);
    return PermissionUtil::finalPersonalRoomPermissions(m_requesterUserId, roomId, m_engine);
}

void PermissionWatcher::adoptDependencies(const PermissionWatcher& other) const
{
    // The record of a rule that does not track may be incomplete, so merging it would hide events.
    // The flag makes this watcher react to every event instead, until its next refresh() clears
    // the record.
    if (!other.tracksDependencies())
        m_dependencies.untracked = true;
    else
        m_dependencies.merge(other.m_dependencies);
}

void PermissionWatcher::Dependencies::merge(const Dependencies& other)
{
    userIds.unite(other.userIds);
    roomIds.unite(other.roomIds);
    textMessageIds.unite(other.textMessageIds);
    attachmentIds.unite(other.attachmentIds);
    allRooms = allRooms || other.allRooms;
    // The flag has to travel along a chain of rules. If A consults B and B consults an untracked
    // C, B itself still reports tracking, and only this line tells A that its record is
    // incomplete.
    untracked = untracked || other.untracked;
}

bool PermissionWatcher::concerns(const EngineEvent& event) const
{
    const Dependencies& d = m_dependencies;
    // An empty record means "depends on nothing" only for a tracking rule, so these two cases are
    // settled before any id is compared.
    if (!tracksDependencies() || d.untracked)
        return true;
    const auto room = [&d](qint64 roomId) { return d.allRooms || d.roomIds.contains(roomId); };
    const auto user = [&d](qint64 userId) { return d.userIds.contains(userId); };
    const auto anyTextMessage = [&d](const TextMessageSet& textMessages) {
        for (const TextMessage& textMessage : textMessages) {
            if (d.textMessageIds.contains(textMessage.textMessageId()))
                return true;
        }
        return false;
    };
    // The casts below are unchecked and rely on the event's type value naming its concrete class.
    // A new case must pair the enumerator with the matching event class.
    switch (event.type().value()) {
    case EngineEventType::UserCreated:
        return user(static_cast<const UserCreatedEngineEvent&>(event).m_userId);
    case EngineEventType::UserUpdated:
        return user(static_cast<const UserUpdatedEngineEvent&>(event).m_user.userId());
    case EngineEventType::UserDeleted:
        return user(static_cast<const UserDeletedEngineEvent&>(event).m_userId);
    case EngineEventType::RoomCreated:
        return room(static_cast<const RoomCreatedEngineEvent&>(event).m_roomId);
    case EngineEventType::RoomUpdated:
        return room(static_cast<const RoomUpdatedEngineEvent&>(event).m_roomId);
    case EngineEventType::RoomDeleted:
        return room(static_cast<const RoomDeletedEngineEvent&>(event).m_roomId);
    case EngineEventType::ChatHistoryCleared:
        return room(static_cast<const ChatHistoryClearedEngineEvent&>(event).m_roomId);
    case EngineEventType::UserToRoomRelationCreated:
        return room(static_cast<const UserToRoomRelationCreatedEngineEvent&>(event).m_roomId);
    case EngineEventType::UserToRoomRelationUpdated:
        return room(static_cast<const UserToRoomRelationUpdatedEngineEvent&>(event).m_roomId);
    case EngineEventType::UserToRoomRelationDeleted:
        return room(static_cast<const UserToRoomRelationDeletedEngineEvent&>(event).m_roomId);
    // Newly created messages matter because a failed lookup leaves its id noted; the arrival of
    // that message can overturn the denial.
    case EngineEventType::TextMessagesCreated:
        return anyTextMessage(
            static_cast<const TextMessagesCreatedEngineEvent&>(event).m_textMessages);
    case EngineEventType::TextMessagesUpdated:
        return anyTextMessage(
            static_cast<const TextMessagesUpdatedEngineEvent&>(event).m_textMessages);
    case EngineEventType::TextMessageDeleted:
        return d.textMessageIds.contains(static_cast<const TextMessageDeletedEngineEvent&>(event)
                                             .m_deletedTextMessage.textMessageId());
    case EngineEventType::AttachmentCreated:
        return d.attachmentIds.contains(
            static_cast<const AttachmentCreatedEngineEvent&>(event).m_attachment.attachmentId());
    case EngineEventType::AttachmentUpdated:
        return d.attachmentIds.contains(
            static_cast<const AttachmentUpdatedEngineEvent&>(event).m_attachment.attachmentId());
    case EngineEventType::AttachmentDeleted:
        return d.attachmentIds.contains(
            static_cast<const AttachmentDeletedEngineEvent&>(event).m_attachmentId);
    // No rule reads pictures, transfer tasks, local data items or read states.
    case EngineEventType::UserPictureCreated:
    case EngineEventType::UserPictureChanged:
    case EngineEventType::UserPictureDeleted:
    case EngineEventType::RoomPictureCreated:
    case EngineEventType::RoomPictureUpdated:
    case EngineEventType::RoomPictureDeleted:
    case EngineEventType::AttachmentUploadTaskCreated:
    case EngineEventType::AttachmentUploadTaskUpdated:
    case EngineEventType::AttachmentUploadTaskDeleted:
    case EngineEventType::AttachmentDownloadTaskCreated:
    case EngineEventType::AttachmentDownloadTaskUpdated:
    case EngineEventType::AttachmentDownloadTaskDeleted:
    case EngineEventType::LocalDataItemCreated:
    case EngineEventType::LocalDataItemUpdated:
    case EngineEventType::LocalDataItemDeleted:
    case EngineEventType::TextMessagesMarkedAsRead:
        return false;
    // Server properties can bear on any rule, and an event type not listed above is treated alike:
    // a spare evaluation costs little, while a skipped one would leave a stale decision.
    case EngineEventType::ServerPropertyChanged:
    default:
        return true;
    }
}
