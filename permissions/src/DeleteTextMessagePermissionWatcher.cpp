/*
 * Decides whether a user may delete one text message. The message is looked up first, because it
 * supplies the room, the author and whether it is a comment. Active administrators and moderators
 * of that room pass at once, the author needs a room right, and other users are refused.
 */
#include "permissions/src/DeleteTextMessagePermissionWatcher.h"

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

DeleteTextMessagePermissionWatcher::DeleteTextMessagePermissionWatcher(
    qint64 textMessageId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
{
    refresh();
}

PermissionWatcher* DeleteTextMessagePermissionWatcher::clone(QObject* parent) const
{
    return new DeleteTextMessagePermissionWatcher(
        m_textMessageId, requesterUserId(), engine(), parent);
}

Permission DeleteTextMessagePermissionWatcher::determinePermission() const
{
    const TextMessage textMessage = findTextMessage(m_textMessageId);
    if (textMessage.isNull())
        return Permission::denied(
            EngineError::msgTextMessageNotFoundByTextMessageId(m_textMessageId));
    // Asked before authorship, so moderators can delete their own messages even where the right
    // over own messages is denied.
    if (isActiveAdmin() || isRoomModerator(textMessage.roomId()))
        return Permission::granted();
    if (textMessage.userId() == requesterUserId()) {
        // Being the author is not enough. The right is asked separately for comments and top-level
        // messages, so an author may be able to delete the one and not the other.
        return roomRights(textMessage.roomId())
                    .canEditOrDeleteOwnTextMessages(textMessage.isComment())
                == PermissionState::Granted
            ? Permission::granted()
            : Permission::denied();
    }
    return Permission::denied(QStringLiteral("Requester is not the owner of this text message"));
}
