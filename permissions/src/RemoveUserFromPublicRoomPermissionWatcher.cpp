/*
 * Decides whether the requester may take a given user out of a public room. The requester must
 * either pass the moderation rule or be the user in question, and in both cases the membership
 * must exist and the room must keep a moderator. Someone removing himself must also pass the
 * self-removal rule. The two other rules are consulted through decisionOf(), so changes behind
 * them lead to a new decision here as well.
 */
#include "permissions/src/RemoveUserFromPublicRoomPermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "permissions/src/CanUserSelfRemoveFromRoomPermissionWatcher.h"
#include "permissions/src/ModeratePublicRoomPermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

RemoveUserFromPublicRoomPermissionWatcher::RemoveUserFromPublicRoomPermissionWatcher(
    qint64 userId, qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* RemoveUserFromPublicRoomPermissionWatcher::clone(QObject* parent) const
{
    return new RemoveUserFromPublicRoomPermissionWatcher(
        m_userId, m_roomId, requesterUserId(), engine(), parent);
}

Permission RemoveUserFromPublicRoomPermissionWatcher::determinePermission() const
{
    const bool removesHimself = m_userId == requesterUserId();
    // Requester 5 removing user 8 needs the moderation rule to grant; requester 5 removing user 5
    // goes on whatever it says.
    if (decisionOf<ModeratePublicRoomPermissionWatcher>(m_roomId).isDenied() && !removesHimself)
        return Permission::denied();
    const UserToRoomRelation membership = findMembership(m_userId, m_roomId);
    if (membership.isNull())
        return Permission::denied(EngineError::msgUserToRoomRelationNotFound(m_userId, m_roomId));
    // With moderators {5} the size is 1, so user 5 must stay; with {5, 8} either may go. Ordinary
    // members skip the count.
    if (membership.properties().isModerator() && moderatorUserIds(m_roomId).size() < 2)
        return Permission::denied(
            QStringLiteral("Removing last Moderator from Public Room is forbidden"));
    if (removesHimself
        && decisionOf<CanUserSelfRemoveFromRoomPermissionWatcher>(m_roomId).isDenied())
        return Permission::denied();
    return Permission::granted();
}
