/*
 * Decides whether a user may delete a room. determinePermission() looks at the requester, the
 * room, the administrator flag, the membership and the room type in turn, and the first check that
 * settles the matter returns. The order carries meaning, since a later check relies on what the
 * earlier ones have ruled out.
 */
#include "permissions/src/DeleteRoomPermissionWatcher.h"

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

DeleteRoomPermissionWatcher::DeleteRoomPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* DeleteRoomPermissionWatcher::clone(QObject* parent) const
{
    return new DeleteRoomPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission DeleteRoomPermissionWatcher::determinePermission() const
{
    const User requester = findUser(requesterUserId());
    if (requester.isNull())
        return Permission::denied(EngineError::msgUserNotFoundByUserId(requesterUserId()));
    // Stands before the administrator shortcut, so an administrator whose status is not Active is
    // refused here.
    if (requester.status() != UserStatus::Active)
        return Permission::denied(QStringLiteral("UserStatus must be active."));
    const Room room = findRoom(m_roomId);
    if (room.isNull())
        return Permission::denied(EngineError::msgRoomNotFoundByRoomId(m_roomId));
    // Placed after the room look-up, so a missing room is reported to administrators too, and
    // before the membership look-up, so they need not be members.
    if (isActiveAdmin(requester))
        return Permission::granted();
    const UserToRoomRelation membership = findMembership(requesterUserId(), m_roomId);
    if (membership.isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(requesterUserId(), m_roomId));
    // Either member of a private room may delete it.
    if (room.roomType() == RoomType::Private)
        return Permission::granted();
    // In a public room plain membership is not enough; the moderator flag is read from the
    // requester's own relation to this room.
    if (room.roomType() == RoomType::Public && membership.properties().isModerator())
        return Permission::granted();
    return Permission::denied(QStringLiteral("Unhandled RoomType:") + room.roomType().name());
}
