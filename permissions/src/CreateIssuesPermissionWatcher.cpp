#include "permissions/src/CreateIssuesPermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/src/Attachment.h"
#include "model/src/GlobalPermissions.h"
#include "model/src/Room.h"
#include "model/src/RoomPermissions.h"
#include "model/src/TextMessage.h"
#include "model/src/User.h"
#include "model/src/UserToRoomRelation.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

CreateIssuesPermissionWatcher::CreateIssuesPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    refresh();
}

PermissionWatcher* CreateIssuesPermissionWatcher::clone(QObject* parent) const
{
    return new CreateIssuesPermissionWatcher(m_roomId, requesterUserId(), engine(), parent);
}

Permission CreateIssuesPermissionWatcher::determinePermission() const
{
    return roomRights(m_roomId).canCreateIssues() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
