#include "permissions/src/CreatePrivateRoomPermissionWatcher.h"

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

CreatePrivateRoomPermissionWatcher::CreatePrivateRoomPermissionWatcher(
    qint64 otherUserId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_otherUserId(otherUserId)
{
    refresh();
}

PermissionWatcher* CreatePrivateRoomPermissionWatcher::clone(QObject* parent) const
{
    return new CreatePrivateRoomPermissionWatcher(
        m_otherUserId, requesterUserId(), engine(), parent);
}

Permission CreatePrivateRoomPermissionWatcher::determinePermission() const
{
    if (m_otherUserId == requesterUserId())
        return Permission::denied(QStringLiteral("Private chat with yourself"));
    if (globalRights().canCreatePrivateRoom() == PermissionState::Denied)
        return Permission::denied();
    // -1 asks whether the requester may start a private chat at all.
    if (m_otherUserId == -1)
        return Permission::granted();
    if (!findPrivateRoom(requesterUserId(), m_otherUserId).isNull())
        return Permission::denied();
    return Permission::granted();
}
