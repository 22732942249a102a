/*
 * Decides whether the requester may open a private room with another user. A chat with oneself is
 * ruled out first, then the global right is checked, and finally a private room that already
 * exists between the two prevents a second one.
 */
#include "permissions/src/CreatePrivateRoomPermissionWatcher.h"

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
    // Only an explicit Denied stops here; any other state goes on to the checks below.
    if (globalRights().canCreatePrivateRoom() == PermissionState::Denied)
        return Permission::denied();
    // -1 asks whether the requester may start a private chat at all.
    if (m_otherUserId == -1)
        return Permission::granted();
    // With requester 7 and other user 9, a room already shared by 7 and 9 gives a denial. The
    // value -1 has returned above and never reaches this lookup.
    if (!findPrivateRoom(requesterUserId(), m_otherUserId).isNull())
        return Permission::denied();
    return Permission::granted();
}
