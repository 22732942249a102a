/*
 * Decides whether a user may move an attachment to another text message. A move is treated as
 * taking the attachment away from where it is and adding one to the target. determinePermission()
 * therefore combines the decisions of the two rules for these actions and has no conditions of its
 * own.
 */
#include "permissions/src/MoveAttachmentToAnotherTextMessagePermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "permissions/src/CreateAttachmentForExistingTextMessagePermissionWatcher.h"
#include "permissions/src/RenameOrDeleteAttachmentPermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

MoveAttachmentToAnotherTextMessagePermissionWatcher::
    MoveAttachmentToAnotherTextMessagePermissionWatcher(qint64 attachmentId,
        qint64 targetTextMessageId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentId(attachmentId)
    , m_targetTextMessageId(targetTextMessageId)
{
    refresh();
}

PermissionWatcher* MoveAttachmentToAnotherTextMessagePermissionWatcher::clone(QObject* parent) const
{
    // Both ids are qint64, so their order, attachment first and target second, is not checked by
    // the compiler.
    return new MoveAttachmentToAnotherTextMessagePermissionWatcher(
        m_attachmentId, m_targetTextMessageId, requesterUserId(), engine(), parent);
}

Permission MoveAttachmentToAnotherTextMessagePermissionWatcher::determinePermission() const
{
    // Both are decided, whichever denies; their reasons are not passed on.
    const Permission renameOrDelete
        = decisionOf<RenameOrDeleteAttachmentPermissionWatcher>(m_attachmentId);
    // The target message is judged just as if a new attachment were to be added to it.
    const Permission attach = decisionOf<CreateAttachmentForExistingTextMessagePermissionWatcher>(
        m_targetTextMessageId);
    // If removal is granted and attaching is denied, the result is a denial with an empty reason,
    // which displayText() shows as "Permission denied."
    return renameOrDelete.isGranted() && attach.isGranted() ? Permission::granted()
                                                            : Permission::denied();
}
