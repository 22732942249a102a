/*
 * Decides whether a user may edit a text message and, if a new type was given, turn it into that
 * type. A type change is checked first and can only add refusals, partly by asking the watchers
 * for creating issues and meetings. The ordinary edit rule follows in both cases: administrators
 * and room moderators may edit, and authors may if the room lets them. Other watchers can use this
 * decision as a building block.
 */
#include "permissions/src/UpdateTextMessagePermissionWatcher.h"

#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "permissions/src/CreateIssuesPermissionWatcher.h"
#include "permissions/src/CreateMeetingsPermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

// For a plain edit. The Regular stored here is a filler that is not read while the flag is false.
UpdateTextMessagePermissionWatcher::UpdateTextMessagePermissionWatcher(
    qint64 textMessageId, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
    , m_newTextMessageType(TextMessageType::Regular)
    , m_hasNewTextMessageType(false)
{
    refresh();
}

// For an edit that also changes the type; the flag switches on the additional checks in
// determinePermission().
UpdateTextMessagePermissionWatcher::UpdateTextMessagePermissionWatcher(qint64 textMessageId,
    const TextMessageType& newTextMessageType, qint64 requesterUserId, Engine* engine,
    QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_textMessageId(textMessageId)
    , m_newTextMessageType(newTextMessageType)
    , m_hasNewTextMessageType(true)
{
    refresh();
}

PermissionWatcher* UpdateTextMessagePermissionWatcher::clone(QObject* parent) const
{
    // The flag must pick the constructor: handing the filler type to the other one would turn a
    // plain edit into a change to Regular.
    return m_hasNewTextMessageType ? new UpdateTextMessagePermissionWatcher(
               m_textMessageId, m_newTextMessageType, requesterUserId(), engine(), parent)
                                   : new UpdateTextMessagePermissionWatcher(
                                       m_textMessageId, requesterUserId(), engine(), parent);
}

Permission UpdateTextMessagePermissionWatcher::determinePermission() const
{
    const TextMessage textMessage = findTextMessage(m_textMessageId);
    if (textMessage.isNull())
        return Permission::denied(
            EngineError::msgTextMessageNotFoundByTextMessageId(m_textMessageId));
    // Stands before the role check, so administrators and moderators also have to pass these
    // conditions.
    if (m_hasNewTextMessageType) {
        if (m_newTextMessageType == textMessage.textMessageType())
            return Permission::denied(
                QStringLiteral("Text message is already has the same text message type"));
        if (m_newTextMessageType == TextMessageType::Issue) {
            const Permission issues
                = decisionOf<CreateIssuesPermissionWatcher>(textMessage.roomId());
            // Handed on as it is, so the caller sees the reason given by the nested decision.
            if (issues.isDenied())
                return issues;
        }
        if (m_newTextMessageType == TextMessageType::Meeting) {
            // The meeting rule also takes into account whether the message is a comment.
            const Permission meetings = decisionOf<CreateMeetingsPermissionWatcher>(
                textMessage.roomId(), textMessage.isComment());
            if (meetings.isDenied())
                return meetings;
        }
    }
    // Comes before the authorship check, so these roles need neither to have written the message
    // nor the room right below.
    if (isActiveAdmin() || isRoomModerator(textMessage.roomId()))
        return Permission::granted();
    if (textMessage.userId() == requesterUserId()) {
        // The room right is asked for with the kind of message, so comments can be ruled
        // differently from other messages.
        return roomRights(textMessage.roomId())
                    .canEditOrDeleteOwnTextMessages(textMessage.isComment())
                == PermissionState::Granted
            ? Permission::granted()
            : Permission::denied();
    }
    return Permission::denied(QStringLiteral("Requester is not the owner of this text message"));
}
