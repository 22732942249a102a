/*
 * Decides whether a requester may make a room member a moderator or take that role away, the
 * direction being fixed at construction. The checks move from the requester's standing to the
 * room, then to the target's membership and present role. Withdrawing the role has one more
 * condition, that another moderator stays behind. Each refusal carries its own reason, so
 * reordering the checks changes which reason is reported when several apply.
 */
#include "permissions/src/SetPublicRoomModeratorPermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

#include <algorithm>

SetPublicRoomModeratorPermissionWatcher::SetPublicRoomModeratorPermissionWatcher(qint64 roomId,
    qint64 targetUserId, bool isModerator, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_targetUserId(targetUserId)
    , m_isModerator(isModerator)
{
    // Needs the three members above, so it runs in the body and not before them.
    refresh();
}

PermissionWatcher* SetPublicRoomModeratorPermissionWatcher::clone(QObject* parent) const
{
    return new SetPublicRoomModeratorPermissionWatcher(
        m_roomId, m_targetUserId, m_isModerator, requesterUserId(), engine(), parent);
}

Permission SetPublicRoomModeratorPermissionWatcher::determinePermission() const
{
    // Asked before the admin role is considered: an active administrator who is not in the room is
    // refused too.
    const UserToRoomRelation membership = findMembership(requesterUserId(), m_roomId);
    if (membership.isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(requesterUserId(), m_roomId));
    if (!isActiveAdmin() && !membership.properties().isModerator())
        return Permission::denied(QStringLiteral("Room moderator or Admin privilege required"));
    const Room room = findRoom(m_roomId);
    if (room.isNull())
        return Permission::denied(EngineError::msgRoomNotFoundByRoomId(m_roomId));
    if (room.roomType() == RoomType::Private)
        return Permission::denied(QStringLiteral("Cannot set moderator for private room."));
    // The role can be given only to someone who already belongs to the room.
    const UserToRoomRelation target = findMembership(m_targetUserId, m_roomId);
    if (target.isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(m_targetUserId, m_roomId));
    const bool targetIsModerator = target.properties().isModerator();
    // This check and the next refuse requests that would change nothing, so past them the target's
    // role differs from the wanted one.
    if (targetIsModerator && m_isModerator)
        return Permission::denied(QStringLiteral("The target user is already moderator"));
    if (!targetIsModerator && !m_isModerator)
        return Permission::denied(QStringLiteral("The target user is already not moderator"));
    // Appointing someone cannot leave the room without a moderator, so the count below concerns
    // withdrawals only.
    if (m_isModerator)
        return Permission::granted();
    const FlatSet<qint64> moderators = moderatorUserIds(m_roomId);
    // With moderators {7, 9} and target 7, user 9 differs and the withdrawal passes; with {7}
    // alone nobody differs and it is refused.
    const bool othersRemain = std::any_of(moderators.begin(), moderators.end(),
        [this](qint64 userId) { return userId != m_targetUserId; });
    if (!othersRemain)
        return Permission::denied(
            QStringLiteral("Cannot disable the last moderator in this room."));
    return Permission::granted();
}
