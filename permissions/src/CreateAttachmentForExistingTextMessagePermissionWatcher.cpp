/*
 * Decides whether the requester may add an attachment to a text message that already exists. The
 * room is taken from the message, and membership in it is required of everyone. Administrators and
 * room moderators then pass for any message, while an author needs both the permission to update
 * the message and the right to attach files in it.
 */
#include "permissions/src/CreateAttachmentForExistingTextMessagePermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "permissions/src/UpdateTextMessagePermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

CreateAttachmentForExistingTextMessagePermissionWatcher::
    CreateAttachmentForExistingTextMessagePermissionWatcher(
        qint64 textMessageId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
{
    refresh();
}

PermissionWatcher* CreateAttachmentForExistingTextMessagePermissionWatcher::clone(
    QObject* parent) const
{
    return new CreateAttachmentForExistingTextMessagePermissionWatcher(
        m_textMessageId, requesterUserId(), engine(), parent);
}

Permission CreateAttachmentForExistingTextMessagePermissionWatcher::determinePermission() const
{
    const TextMessage textMessage = findTextMessage(m_textMessageId);
    if (textMessage.isNull())
        return Permission::denied(
            EngineError::msgTextMessageNotFoundByTextMessageId(m_textMessageId));
    // Read only after the null check, since the membership and rights checks below rely on this
    // room id.
    const qint64 roomId = textMessage.roomId();
    // Stands before the grant for administrators and moderators, so they too must be members of
    // the room.
    if (findMembership(requesterUserId(), roomId).isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(requesterUserId(), roomId));
    if (isActiveAdmin() || isRoomModerator(roomId))
        return Permission::granted();
    if (textMessage.userId() == requesterUserId()) {
        // Delegating to the update watcher means that whatever blocks editing the message blocks
        // attaching to it as well.
        if (decisionOf<UpdateTextMessagePermissionWatcher>(m_textMessageId).isDenied())
            return Permission::denied(QStringLiteral(
                "Since there is no permission to update a text message, there is no permission to "
                "add an attachment to it."));
        // Being allowed to edit is not enough; this right is chosen by whether the message is a
        // comment.
        return roomRights(roomId).canAttachOrDeleteFilesInOwnTextMessages(textMessage.isComment())
                == PermissionState::Granted
            ? Permission::granted()
            : Permission::denied();
    }
    // Reached by an ordinary member asking about somebody else's message.
    return Permission::denied(QStringLiteral("Requester is not the owner of this text message"));
}
