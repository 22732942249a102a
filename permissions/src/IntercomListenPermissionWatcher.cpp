/*
 * Decides whether a user may hear a room's intercom, by the room right canIntercomListen alone.
 */
#include "permissions/src/IntercomListenPermissionWatcher.h"

#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"

IntercomListenPermissionWatcher::IntercomListenPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    // The decision reads m_roomId, so this has to run after the member is initialised.
    refresh();
}

PermissionWatcher* IntercomListenPermissionWatcher::clone(QObject* parent) const
{
    return new IntercomListenPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission IntercomListenPermissionWatcher::determinePermission() const
{
    // A state that is not Granted gives a denial without a reason.
    return roomRights(m_roomId).canIntercomListen() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
