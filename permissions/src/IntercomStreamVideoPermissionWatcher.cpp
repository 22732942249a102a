/*
 * Decides whether a user may send camera video into a room, by the room right
 * canIntercomStreamVideo alone.
 */
#include "permissions/src/IntercomStreamVideoPermissionWatcher.h"

#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"

IntercomStreamVideoPermissionWatcher::IntercomStreamVideoPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* IntercomStreamVideoPermissionWatcher::clone(QObject* parent) const
{
    return new IntercomStreamVideoPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission IntercomStreamVideoPermissionWatcher::determinePermission() const
{
    // Concerns sending; watching has a right of its own, canIntercomWatchVideo. A state that is
    // not Granted denies without a reason.
    return roomRights(m_roomId).canIntercomStreamVideo() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
