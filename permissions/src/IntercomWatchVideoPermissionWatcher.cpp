/*
 * Decides whether a user may receive camera video from a room, by the room right
 * canIntercomWatchVideo alone.
 */
#include "permissions/src/IntercomWatchVideoPermissionWatcher.h"

#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"

IntercomWatchVideoPermissionWatcher::IntercomWatchVideoPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* IntercomWatchVideoPermissionWatcher::clone(QObject* parent) const
{
    return new IntercomWatchVideoPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission IntercomWatchVideoPermissionWatcher::determinePermission() const
{
    // Says nothing about sending video, which IntercomStreamVideoPermissionWatcher decides;
    // without Granted the denial has no reason.
    return roomRights(m_roomId).canIntercomWatchVideo() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
