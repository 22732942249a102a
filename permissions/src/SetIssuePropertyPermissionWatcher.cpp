/*
 * Decides whether a user may change the issue properties of one text message. The message, the
 * requester and his membership in the room are looked up first; then the wider right to edit the
 * message is tried, and after it the grounds that apply to issues alone. The first rule that fits
 * decides, so the order of the checks shapes both the result and the reason given.
 */
#include "permissions/src/SetIssuePropertyPermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "permissions/src/UpdateTextMessagePermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

SetIssuePropertyPermissionWatcher::SetIssuePropertyPermissionWatcher(
    qint64 textMessageId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
{
    // Called once the message id is set, and not left to the base constructor, from which a
    // virtual call would not reach this class.
    refresh();
}

PermissionWatcher* SetIssuePropertyPermissionWatcher::clone(QObject* parent) const
{
    return new SetIssuePropertyPermissionWatcher(
        m_textMessageId, requesterUserId(), engine(), parent);
}

Permission SetIssuePropertyPermissionWatcher::determinePermission() const
{
    const TextMessage textMessage = findTextMessage(m_textMessageId);
    // Has to come first, because the room and the author used below are read from this message.
    if (textMessage.isNull())
        return Permission::denied(
            EngineError::msgTextMessageNotFoundByTextMessageId(m_textMessageId));
    if (findUser(requesterUserId()).isNull())
        return Permission::denied(EngineError::msgUserNotFoundByUserId(requesterUserId()));
    // Stands before every grant, so someone outside the room is refused even if he wrote the
    // message or is assigned to it.
    if (findMembership(requesterUserId(), textMessage.roomId()).isNull())
        return Permission::denied(
            EngineError::msgUserToRoomRelationNotFound(requesterUserId(), textMessage.roomId()));
    // Whoever may edit the message may set its issue properties, before the type is asked.
    if (decisionOf<UpdateTextMessagePermissionWatcher>(m_textMessageId).isGranted())
        return Permission::granted();
    if (textMessage.textMessageType() != TextMessageType::Issue)
        return Permission::denied(QStringLiteral("Issue expected"));
    // Helps an author whose room does not let him edit his own messages: he may still set the
    // properties of his issue.
    if (textMessage.userId() == requesterUserId())
        return Permission::granted();
    if (textMessage.properties().issueAssignees().contains(requesterUserId()))
        return Permission::granted();
    // Left for members who neither wrote the issue nor are assigned to it. A state other than
    // Granted counts as a denial.
    return roomRights(textMessage.roomId()).canChangePropertiesOfUnrelatedIssues()
            == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
