/*
 * Decides whether the requester may send a nudge in one room, using only the requester's rights
 * there.
 */
#include "permissions/src/CanSendNudgePermissionWatcher.h"

#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"

CanSendNudgePermissionWatcher::CanSendNudgePermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* CanSendNudgePermissionWatcher::clone(QObject* parent) const
{
    return new CanSendNudgePermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission CanSendNudgePermissionWatcher::determinePermission() const
{
    // No separate room or membership check is made here, so the outcome rests wholly on what
    // roomRights() reports for this room.
    return roomRights(m_roomId).canSendNudge() == PermissionState::Granted ? Permission::granted()
                                                                           : Permission::denied();
}
