/*
 * Ties screen sharing in a room to a single room right of the requester, with no role check of its
 * own here.
 */
#include "permissions/src/ShareScreenPermissionWatcher.h"

#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"

ShareScreenPermissionWatcher::ShareScreenPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    // The decision reads m_roomId, so it is taken after that member is set.
    refresh();
}

PermissionWatcher* ShareScreenPermissionWatcher::clone(QObject* parent) const
{
    return new ShareScreenPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission ShareScreenPermissionWatcher::determinePermission() const
{
    // A state other than Granted counts as a denial, which carries no reason.
    return roomRights(m_roomId).canShareScreen() == PermissionState::Granted ? Permission::granted()
                                                                             : Permission::denied();
}
