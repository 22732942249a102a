#include "permissions/src/CreatePublicRoomPermissionWatcher.h"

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

CreatePublicRoomPermissionWatcher::CreatePublicRoomPermissionWatcher(
    qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
{
    refresh();
}

PermissionWatcher* CreatePublicRoomPermissionWatcher::clone(QObject* parent) const
{
    return new CreatePublicRoomPermissionWatcher(requesterUserId(), engine(), parent);
}

Permission CreatePublicRoomPermissionWatcher::determinePermission() const
{
    return globalRights().canCreatePublicRoom() == PermissionState::Granted ? Permission::granted()
                                                                            : Permission::denied();
}
