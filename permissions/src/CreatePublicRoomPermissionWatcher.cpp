/*
 * Decides whether the requester may create public rooms, by asking the server-wide right
 * canCreatePublicRoom and nothing else.
 */
#include "permissions/src/CreatePublicRoomPermissionWatcher.h"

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

CreatePublicRoomPermissionWatcher::CreatePublicRoomPermissionWatcher(
    qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
{
    // Called here and not left to the base constructor, because a virtual call made there would
    // not yet reach this class's determinePermission().
    refresh();
}

PermissionWatcher* CreatePublicRoomPermissionWatcher::clone(QObject* parent) const
{
    return new CreatePublicRoomPermissionWatcher(requesterUserId(), engine(), parent);
}

Permission CreatePublicRoomPermissionWatcher::determinePermission() const
{
    // Any state other than Granted, Inherited included, ends in a denial without a reason.
    return globalRights().canCreatePublicRoom() == PermissionState::Granted ? Permission::granted()
                                                                            : Permission::denied();
}
