/*
 * Decides whether one user may be put into one public room, asked for by that user or by somebody
 * else. determinePermission() first settles the requester's right through two other watchers, then
 * looks at the target user, the room, its type and the membership, and the first failing check
 * becomes the denial. The constructor stores the ids before it calls refresh(), and clone() builds
 * a new watcher from the same values.
 */
#include "permissions/src/AddUserToPublicRoomPermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "permissions/src/CanUserSelfAddToRoomPermissionWatcher.h"
#include "permissions/src/ModeratePublicRoomPermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

AddUserToPublicRoomPermissionWatcher::AddUserToPublicRoomPermissionWatcher(qint64 userId,
    qint64 roomId, qint64 requesterUserId, Engine* engine, bool skipUserExistenceCheck,
    QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_skipUserExistenceCheck(skipUserExistenceCheck)
{
    refresh();
}

PermissionWatcher* AddUserToPublicRoomPermissionWatcher::clone(QObject* parent) const
{
    return new AddUserToPublicRoomPermissionWatcher(
        m_userId, m_roomId, requesterUserId(), engine(), m_skipUserExistenceCheck, parent);
}

Permission AddUserToPublicRoomPermissionWatcher::determinePermission() const
{
    const Permission moderate = decisionOf<ModeratePublicRoomPermissionWatcher>(m_roomId);
    const Permission selfAdd = decisionOf<CanUserSelfAddToRoomPermissionWatcher>(m_roomId);
    // The self-add option lets a user add himself only, never somebody else.
    const bool mayAddAsSelf = selfAdd.isGranted() && m_userId == requesterUserId();
    // With requester 7 and user 7 a granted self-add is enough; with requester 7 and user 8 the
    // moderation right is required.
    if (moderate.isDenied() && !mayAddAsSelf)
        return Permission::denied();
    // The flag drops only this lookup; the room and membership checks below still apply.
    if (!m_skipUserExistenceCheck && findUser(m_userId).isNull())
        return Permission::denied(QStringLiteral("User is not exists"));
    const Room room = findRoom(m_roomId);
    if (room.isNull())
        return Permission::denied(QStringLiteral("Room is not exists"));
    if (room.roomType() != RoomType::Public)
        return Permission::denied(QStringLiteral("RoomType is not Public"));
    // An existing relation means the user would be added twice, so it is denied.
    if (!findMembership(m_userId, m_roomId).isNull())
        return Permission::denied(QStringLiteral("User is already in Room"));
    return Permission::granted();
}
