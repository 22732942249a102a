/*
 * Grants access to a room's content to a requester who has a membership in that room and denies it
 * to everyone else. Neither a role nor admin status enters into the check, so an active admin
 * without a membership is denied too.
 */
#include "permissions/src/ReadRoomContentPermissionWatcher.h"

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

ReadRoomContentPermissionWatcher::ReadRoomContentPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    // Has to follow the initialization of m_roomId, which determinePermission() reads.
    refresh();
}

PermissionWatcher* ReadRoomContentPermissionWatcher::clone(QObject* parent) const
{
    return new ReadRoomContentPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission ReadRoomContentPermissionWatcher::determinePermission() const
{
    // The denial carries a reason naming both ids.
    if (findMembership(requesterUserId(), m_roomId).isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(requesterUserId(), m_roomId));
    return Permission::granted();
}
