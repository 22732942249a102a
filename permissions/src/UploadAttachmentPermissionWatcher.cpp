/*
 * Decides whether one user may change the data of one attachment. The constructor stores the
 * attachment id and asks for a first decision; determinePermission() then walks from the
 * attachment to its text message and room, and the first check that settles the matter ends it.
 * Missing data is refused before roles are looked at, so even an administrator is denied for an
 * unknown attachment.
 */
#include "permissions/src/UploadAttachmentPermissionWatcher.h"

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

UploadAttachmentPermissionWatcher::UploadAttachmentPermissionWatcher(
    qint64 attachmentId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentId(attachmentId)
{
    // Comes in the body, once m_attachmentId is set: a virtual call made from the base constructor
    // could not reach determinePermission() of this class.
    refresh();
}

PermissionWatcher* UploadAttachmentPermissionWatcher::clone(QObject* parent) const
{
    // The copy takes its own decision in its constructor instead of taking over the current result
    // of this watcher.
    return new UploadAttachmentPermissionWatcher(
        m_attachmentId, requesterUserId(), engine(), parent);
}

Permission UploadAttachmentPermissionWatcher::determinePermission() const
{
    const Attachment attachment = findAttachment(m_attachmentId);
    if (attachment.isNull())
        return Permission::denied(EngineError::msgAttachmentNotFoundByAttachmentId(m_attachmentId));
    const TextMessage textMessage = findTextMessage(attachment.textMessageId());
    if (textMessage.isNull())
        return Permission::denied(
            EngineError::msgTextMessageNotFoundByTextMessageId(attachment.textMessageId()));
    // Only who attached the file (the message's author), an administrator or the room's
    // moderator may change its data; being allowed to send files does not reach others' files.
    if (isActiveAdmin() || isRoomModerator(attachment.roomId()))
        return Permission::granted();
    if (textMessage.userId() != requesterUserId())
        return Permission::denied(
            QStringLiteral("The requester user is not the owner of this attachment"));
    const RoomPermissions rights = roomRights(attachment.roomId());
    const bool inDiscussion = textMessage.isComment();
    // Either right is enough, asked for the kind of message at hand, comment or main message. A
    // state other than Granted falls through to the denial without a reason.
    if (rights.canAttachOrDeleteFilesInOwnTextMessages(inDiscussion) == PermissionState::Granted
        || rights.canSendFilesIntoRoom(inDiscussion) == PermissionState::Granted)
        return Permission::granted();
    return Permission::denied();
}
