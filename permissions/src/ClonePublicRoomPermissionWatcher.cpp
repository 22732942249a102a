/*
 * Decides whether the requester may clone a room. The source room must exist, be public and have
 * the requester as a member, and the requester must also hold the global right to create public
 * rooms. The first three checks deny with a text of their own, the last one without.
 */
#include "permissions/src/ClonePublicRoomPermissionWatcher.h"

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

ClonePublicRoomPermissionWatcher::ClonePublicRoomPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* ClonePublicRoomPermissionWatcher::clone(QObject* parent) const
{
    return new ClonePublicRoomPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission ClonePublicRoomPermissionWatcher::determinePermission() const
{
    const Room room = findRoom(m_roomId);
    if (room.isNull())
        return Permission::denied(EngineError::msgRoomNotFoundByRoomId(m_roomId));
    if (room.roomType() != RoomType::Public)
        return Permission::denied(QStringLiteral("Only Public room can be cloned"));
    // No grant comes before this line, so a requester outside the room is refused whatever other
    // rights he has.
    if (findMembership(requesterUserId(), m_roomId).isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(requesterUserId(), m_roomId));
    // The right asked for is global and not tied to the source room.
    return globalRights().canCreatePublicRoom() == PermissionState::Granted ? Permission::granted()
                                                                            : Permission::denied();
}
