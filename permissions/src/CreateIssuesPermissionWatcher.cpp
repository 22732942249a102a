/*
 * Decides whether the requester may create issues in one room. The answer comes straight from the
 * requester's rights in that room, and a denial carries no text.
 */
#include "permissions/src/CreateIssuesPermissionWatcher.h"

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

CreateIssuesPermissionWatcher::CreateIssuesPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    // Placed in the constructor body, when m_roomId is already set for determinePermission() to
    // read.
    refresh();
}

PermissionWatcher* CreateIssuesPermissionWatcher::clone(QObject* parent) const
{
    return new CreateIssuesPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission CreateIssuesPermissionWatcher::determinePermission() const
{
    // Only Granted passes; every other state of the right is treated as a denial.
    return roomRights(m_roomId).canCreateIssues() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
