/*
 * Decides whether the requester may send files into a room together with a new text message. As
 * the message does not exist yet, the watcher works from the room id and a discussion flag given
 * by the caller. Membership is checked first, then the right to send files.
 */
#include "permissions/src/CreateAttachmentWithNewTextMessagePermissionWatcher.h"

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

CreateAttachmentWithNewTextMessagePermissionWatcher::
    CreateAttachmentWithNewTextMessagePermissionWatcher(
        qint64 roomId, bool isInDiscussion, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_isInDiscussion(isInDiscussion)
{
    refresh();
}

PermissionWatcher* CreateAttachmentWithNewTextMessagePermissionWatcher::clone(QObject* parent) const
{
    return new CreateAttachmentWithNewTextMessagePermissionWatcher(
        m_roomId, m_isInDiscussion, requesterUserId(), engine(), parent);
}

Permission CreateAttachmentWithNewTextMessagePermissionWatcher::determinePermission() const
{
    // Gives a missing membership its own error text, whereas a missing right below is denied
    // without one.
    if (findMembership(requesterUserId(), m_roomId).isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(requesterUserId(), m_roomId));
    // The flag is handed to the right, so the answer can differ between a discussion and the room
    // itself.
    return roomRights(m_roomId).canSendFilesIntoRoom(m_isInDiscussion) == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
