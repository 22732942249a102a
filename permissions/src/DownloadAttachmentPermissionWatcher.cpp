#include "permissions/src/DownloadAttachmentPermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/src/Attachment.h"
#include "model/src/GlobalPermissions.h"
#include "model/src/Room.h"
#include "model/src/RoomPermissions.h"
#include "model/src/TextMessage.h"
#include "model/src/User.h"
#include "model/src/UserToRoomRelation.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

DownloadAttachmentPermissionWatcher::DownloadAttachmentPermissionWatcher(
    const FlatSet<qint64>& attachmentIds, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_attachmentIds(attachmentIds)
{
    refresh();
}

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
    if (findMembership(requesterUserId(), attachment.roomId()).isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(requesterUserId(), attachment.roomId()));
    return Permission::granted();
}
