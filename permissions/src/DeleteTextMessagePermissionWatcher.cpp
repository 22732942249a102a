#include "permissions/src/DeleteTextMessagePermissionWatcher.h"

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
    if (isActiveAdmin() || isRoomModerator(textMessage.roomId()))
        return Permission::granted();
    if (textMessage.userId() == requesterUserId()) {
        return roomRights(textMessage.roomId())
                    .canEditOrDeleteOwnTextMessages(textMessage.isComment())
                == PermissionState::Granted
            ? Permission::granted()
            : Permission::denied();
    }
    return Permission::denied(QStringLiteral("Requester is not the owner of this text message"));
}
