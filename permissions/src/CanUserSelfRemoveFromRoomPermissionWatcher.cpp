/*
 * Decides whether the requester may take himself out of a public room. The room must exist and be
 * public; after that a room moderator or an active administrator is granted at once, and everybody
 * else depends on a property of the room itself.
 */
#include "permissions/src/CanUserSelfRemoveFromRoomPermissionWatcher.h"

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

CanUserSelfRemoveFromRoomPermissionWatcher::CanUserSelfRemoveFromRoomPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* CanUserSelfRemoveFromRoomPermissionWatcher::clone(QObject* parent) const
{
    return new CanUserSelfRemoveFromRoomPermissionWatcher(
        m_roomId, requesterUserId(), engine(), parent);
}

Permission CanUserSelfRemoveFromRoomPermissionWatcher::determinePermission() const
{
    const Room room = findRoom(m_roomId);
    // Has to precede the reads of the room's type and properties below.
    if (room.isNull())
        return Permission::denied(EngineError::msgRoomNotFoundByRoomId(m_roomId));
    // Applies to moderators and administrators as well, because it stands before both grants.
    if (room.roomType() != RoomType::Public)
        return Permission::denied(QStringLiteral("Only RoomType::Public is allowed"));
    if (isRoomModerator(m_roomId))
        return Permission::granted();
    if (isActiveAdmin())
        return Permission::granted();
    // Unlike a personal right, this setting belongs to the room and is the same for all who reach
    // this line.
    return room.properties().canUserSelfRemoveFromThisRoom() ? Permission::granted()
                                                             : Permission::denied();
}
