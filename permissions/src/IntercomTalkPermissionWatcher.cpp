/*
 * Decides whether a user may speak into a room's intercom, by the room right canIntercomTalk
 * alone.
 */
#include "permissions/src/IntercomTalkPermissionWatcher.h"

#include "model/permissions_options/src/PermissionState.h"
#include "model/permissions_options/src/RoomPermissions.h"

IntercomTalkPermissionWatcher::IntercomTalkPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* IntercomTalkPermissionWatcher::clone(QObject* parent) const
{
    return new IntercomTalkPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission IntercomTalkPermissionWatcher::determinePermission() const
{
    // Listening is a separate right, so a user may be allowed to talk but not to listen, or the
    // reverse.
    return roomRights(m_roomId).canIntercomTalk() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
