/*
 * Decides whether the requester may create meetings in a room. A discussion is refused outright,
 * and otherwise the requester's right in the room settles it.
 */
#include "permissions/src/CreateMeetingsPermissionWatcher.h"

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
    // Comes before the rights are read, so even a requester with the meeting right granted is
    // refused inside a discussion, and this denial has a text that tells it apart from a missing
    // right.
    if (m_isInDiscussion)
        return Permission::denied(QStringLiteral("Creating meetings in discussion is forbidden"));
    return roomRights(m_roomId).canCreateMeetings() == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
