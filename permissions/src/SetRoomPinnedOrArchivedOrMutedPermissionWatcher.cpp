/*
 * Grants a requester the change of his own settings for a room as soon as the room exists and he
 * belongs to it; no role or further right is asked for. The class also handles engine events
 * itself and decides anew when a membership in its room is updated. Both refusals are written to
 * the log, while the returned denial carries no reason.
 */
#include "permissions/src/SetRoomPinnedOrArchivedOrMutedPermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "engine/src/UserToRoomRelationUpdatedEngineEvent.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

SetRoomPinnedOrArchivedOrMutedPermissionWatcher::SetRoomPinnedOrArchivedOrMutedPermissionWatcher(
    qint64 roomId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    // Runs after m_roomId is set, since the decision looks up the room by it.
    refresh();
}

PermissionWatcher* SetRoomPinnedOrArchivedOrMutedPermissionWatcher::clone(QObject* parent) const
{
    return new SetRoomPinnedOrArchivedOrMutedPermissionWatcher(
        m_roomId, requesterUserId(), engine(), parent);
}

Permission SetRoomPinnedOrArchivedOrMutedPermissionWatcher::determinePermission() const
{
    if (findRoom(m_roomId).isNull()) {
        qCritical().noquote() << EngineError::msgRoomNotFoundByRoomId(m_roomId);
        return Permission::denied();
    }
    // Comes after the room check, so a missing room is logged as such and not as a missing
    // membership.
    if (findMembership(requesterUserId(), m_roomId).isNull()) {
        qCritical().noquote() << EngineError::msgUserToRoomRelationNotFound(
            requesterUserId(), m_roomId);
        return Permission::denied();
    }
    return Permission::granted();
}

void SetRoomPinnedOrArchivedOrMutedPermissionWatcher::onEngineEvent(const EngineEvent& event)
{
    // Guards the cast below, which is valid for this event type alone.
    if (event.type() != EngineEventType::UserToRoomRelationUpdated)
        return;
    // Compares the room but not the user, so an update of another member's relation in this room
    // also leads to a refresh.
    if (static_cast<const UserToRoomRelationUpdatedEngineEvent&>(event).m_roomId == m_roomId)
        refresh();
}
