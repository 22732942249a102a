/*
 * Decides whether the requester may start a call in a room. The requester's own listen and talk
 * rights are tested first, then the room is looked up, and only for a private room are the other
 * members' rights tested as well. The same helper, canListenAndTalk(), judges both sides.
 */
#include "permissions/src/CanCallPermissionWatcher.h"

#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomType.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "permissions/src/PermissionUtil.h"

CanCallPermissionWatcher::CanCallPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* CanCallPermissionWatcher::clone(QObject* parent) const
{
    return new CanCallPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission CanCallPermissionWatcher::determinePermission() const
{
    if (!canListenAndTalk(roomRights(m_roomId)))
        return Permission::denied();
    const Room room = findRoom(m_roomId);
    if (room.isNull())
        return Permission::denied();
    // Other room types depend on the requester's rights alone, so the members are not walked.
    if (room.roomType() != RoomType::Private)
        return Permission::granted();
    const UserToRoomRelationSet memberships
        = engine()->userToRoomRelationEngine()->userToRoomRelationsByRoomId(m_roomId);
    // If the requester is the only member, nothing in the loop can deny and the call is granted.
    for (const UserToRoomRelation& membership : memberships.relations()) {
        const qint64 memberId = membership.userId();
        if (memberId == requesterUserId())
            continue;
        // Noted as a dependency, so that a change of this member makes the watcher decide again.
        findUser(memberId);
        // roomRights() takes no user id, so another member's rights are worked out by passing that
        // member's id here.
        if (!canListenAndTalk(
                PermissionUtil::finalPersonalRoomPermissions(memberId, m_roomId, engine())))
            return Permission::denied();
    }
    return Permission::granted();
}

bool CanCallPermissionWatcher::canListenAndTalk(const RoomPermissions& rights)
{
    // Both rights are needed: listening granted without talking gives false.
    return rights.canIntercomListen() == PermissionState::Granted
        && rights.canIntercomTalk() == PermissionState::Granted;
}
