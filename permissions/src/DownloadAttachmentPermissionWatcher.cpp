/*
 * Decides whether a user may download a set of attachments, as a whole or not at all. The
 * determinePermission() without arguments passes each id to the overload that judges one
 * attachment. That overload asks that the attachment exists and that the requester is a member of
 * its room; no further room right is consulted.
 */
#include "permissions/src/DownloadAttachmentPermissionWatcher.h"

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

DownloadAttachmentPermissionWatcher::DownloadAttachmentPermissionWatcher(
    const FlatSet<qint64>& attachmentIds, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentIds(attachmentIds)
{
    refresh();
}

// Stored as a set of one, so both constructors share one decision path and clone() can use the set
// form for either.
DownloadAttachmentPermissionWatcher::DownloadAttachmentPermissionWatcher(
    qint64 attachmentId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentIds({ attachmentId })
{
    refresh();
}

PermissionWatcher* DownloadAttachmentPermissionWatcher::clone(QObject* parent) const
{
    return new DownloadAttachmentPermissionWatcher(
        m_attachmentIds, requesterUserId(), engine(), parent);
}

Permission DownloadAttachmentPermissionWatcher::determinePermission() const
{
    // Stops at the first denial and returns its reason. With ids 3 and 5, where 5 does not exist,
    // 3 passes and the result is the not-found denial for 5. An empty set runs no check and is
    // granted.
    for (const qint64 attachmentId : m_attachmentIds) {
        const Permission permission = determinePermission(attachmentId);
        if (permission.isDenied())
            return permission;
    }
    return Permission::granted();
}

Permission DownloadAttachmentPermissionWatcher::determinePermission(qint64 attachmentId) const
{
    const Attachment attachment = findAttachment(attachmentId);
    if (attachment.isNull())
        return Permission::denied(EngineError::msgAttachmentNotFoundByAttachmentId(attachmentId));
    // The room comes from the attachment itself, so one set may span several rooms, with
    // membership needed in each.
    if (findMembership(requesterUserId(), attachment.roomId()).isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(requesterUserId(), attachment.roomId()));
    return Permission::granted();
}
