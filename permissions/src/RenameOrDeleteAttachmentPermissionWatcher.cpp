/*
 * Decides whether the requester may rename or delete one attachment. The attachment and its
 * message must both exist; after that an active admin or a moderator of the room passes, and the
 * author of the message needs the matching room right. The first check that applies settles the
 * result.
 */
#include "permissions/src/RenameOrDeleteAttachmentPermissionWatcher.h"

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

RenameOrDeleteAttachmentPermissionWatcher::RenameOrDeleteAttachmentPermissionWatcher(
    qint64 attachmentId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentId(attachmentId)
{
    refresh();
}

PermissionWatcher* RenameOrDeleteAttachmentPermissionWatcher::clone(QObject* parent) const
{
    return new RenameOrDeleteAttachmentPermissionWatcher(
        m_attachmentId, requesterUserId(), engine(), parent);
}

Permission RenameOrDeleteAttachmentPermissionWatcher::determinePermission() const
{
    const Attachment attachment = findAttachment(m_attachmentId);
    if (attachment.isNull())
        return Permission::denied(EngineError::msgAttachmentNotFoundByAttachmentId(m_attachmentId));
    const TextMessage textMessage = findTextMessage(attachment.textMessageId());
    if (textMessage.isNull())
        return Permission::denied(
            EngineError::msgTextMessageNotFoundByTextMessageId(attachment.textMessageId()));
    // Placed after the existence checks, so even an admin is denied, with a reason, when the
    // attachment or its message is missing.
    if (isActiveAdmin())
        return Permission::granted();
    // A requester without a membership yields false and a critical log line here, then goes on to
    // the author check.
    if (isRoomModerator(textMessage.roomId()))
        return Permission::granted();
    // Ownership is that of the message, not of the attachment itself. The room right is asked
    // separately for comments and other messages, hence isComment().
    if (textMessage.userId() == requesterUserId()) {
        return roomRights(attachment.roomId())
                    .canAttachOrDeleteFilesInOwnTextMessages(textMessage.isComment())
                == PermissionState::Granted
            ? Permission::granted()
            : Permission::denied();
    }
    return Permission::denied(
        QStringLiteral("The requester user is not the owner of this attachment"));
}
