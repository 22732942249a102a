/*
 * Decides whether one user may be added to a whole set of public rooms at once.
 * determinePermission() builds the single-room watcher for each room in turn and stops at the
 * first denial, so one forbidden room refuses the whole set.
 */
#include "permissions/src/AddUserToPublicRoomsPermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "permissions/src/AddUserToPublicRoomPermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

AddUserToPublicRoomsPermissionWatcher::AddUserToPublicRoomsPermissionWatcher(qint64 userId,
    const FlatSet<qint64>& roomIds, qint64 requesterUserId, Engine* engine,
    bool skipUserExistenceCheck, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
    , m_roomIds(roomIds)
    , m_skipUserExistenceCheck(skipUserExistenceCheck)
{
    refresh();
}

PermissionWatcher* AddUserToPublicRoomsPermissionWatcher::clone(QObject* parent) const
{
    return new AddUserToPublicRoomsPermissionWatcher(
        m_userId, m_roomIds, requesterUserId(), engine(), m_skipUserExistenceCheck, parent);
}

Permission AddUserToPublicRoomsPermissionWatcher::determinePermission() const
{
    // An empty set never enters the loop and ends up granted.
    for (const qint64 roomId : m_roomIds) {
        const AddUserToPublicRoomPermissionWatcher rule(
            m_userId, roomId, requesterUserId(), engine(), m_skipUserExistenceCheck);
        // Must come before the denial test, so that the dependencies of the refusing rule are
        // adopted too. The rule itself lives for one pass only.
        adoptDependencies(rule);
        if (rule.permission().isDenied())
            return rule.permission();
    }
    return Permission::granted();
}
