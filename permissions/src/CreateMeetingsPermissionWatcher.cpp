#include "permissions/src/CreateMeetingsPermissionWatcher.h"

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

CreateMeetingsPermissionWatcher::CreateMeetingsPermissionWatcher(
    qint64 roomId, bool isInDiscussion, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_isInDiscussion(isInDiscussion)
{
    refresh();
}

PermissionWatcher* CreateMeetingsPermissionWatcher::clone(QObject* parent) const
{
    return new CreateMeetingsPermissionWatcher(
        m_roomId, m_isInDiscussion, requesterUserId(), engine(), parent);
}

Permission CreateMeetingsPermissionWatcher::determinePermission() const
{
    if (m_isInDiscussion)
        return Permission::denied(QStringLiteral("Creating meetings in discussion is forbidden"));
    return roomRights(m_roomId).canCreateMeetings() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
