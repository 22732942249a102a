/*
 * Decides whether a user may write a text message into a room, as a top-level message, into a
 * discussion, or as a comment under a known parent. determinePermission() goes from the special to
 * the general: checks on the parent, then the extra rule for issues or meetings, then the room
 * right to send in that kind of thread. The first denial ends the run. Conditions that belong to
 * other rules are fetched through decisionOf and not repeated here.
 */
#include "permissions/src/CreateTextMessagePermissionWatcher.h"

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
#include "permissions/src/ReadRoomContentPermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QDebug>

// Parent id 0 means that no parent is named, so the parent checks are skipped even when
// isInDiscussion is true.
CreateTextMessagePermissionWatcher::CreateTextMessagePermissionWatcher(qint64 roomId,
    bool isInDiscussion, const TextMessageType& textMessageType, qint64 requesterUserId,
    Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_isInDiscussion(isInDiscussion)
    , m_textMessageType(textMessageType)
    , m_parentTextMessageId(0)
{
    refresh();
}

// With the type fixed to Regular, neither the issue rule nor the meeting rule is asked.
CreateTextMessagePermissionWatcher::CreateTextMessagePermissionWatcher(
    qint64 roomId, bool isInDiscussion, qint64 requesterUserId, Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_isInDiscussion(isInDiscussion)
    , m_textMessageType(TextMessageType::Regular)
    , m_parentTextMessageId(0)
{
    refresh();
}

// The discussion flag follows from the parent: id 42 sets it to true, while id 0 sets it to false
// and the message is judged as a top-level one.
CreateTextMessagePermissionWatcher::CreateTextMessagePermissionWatcher(qint64 roomId,
    const TextMessageType& textMessageType, qint64 parentTextMessageId, qint64 requesterUserId,
    Engine* engine, QObject* parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_isInDiscussion(parentTextMessageId > 0)
    , m_textMessageType(textMessageType)
    , m_parentTextMessageId(parentTextMessageId)
{
    refresh();
}

PermissionWatcher* CreateTextMessagePermissionWatcher::clone(QObject* parent) const
{
    // The constructor with a parent derives the flag from the id, so a watcher with flag true and
    // parent 0 must be copied through the other one, or its copy would turn into a main-thread
    // check.
    return m_parentTextMessageId > 0
        ? new CreateTextMessagePermissionWatcher(
            m_roomId, m_textMessageType, m_parentTextMessageId, requesterUserId(), engine(), parent)
        : new CreateTextMessagePermissionWatcher(
            m_roomId, m_isInDiscussion, m_textMessageType, requesterUserId(), engine(), parent);
}

Permission CreateTextMessagePermissionWatcher::determinePermission() const
{
    if (m_parentTextMessageId > 0) {
        // A comment hangs under a readable top-level message of the same room.
        const TextMessage parent = findTextMessage(m_parentTextMessageId);
        if (parent.isNull())
            return Permission::denied(
                EngineError::msgTextMessageNotFoundByTextMessageId(m_parentTextMessageId));
        // The rights further down are looked up for m_roomId, so a parent from another room would
        // be judged by the wrong room's rights.
        if (parent.roomId() != m_roomId)
            return Permission::denied(
                QStringLiteral("Parent text message belongs to another room"));
        // Discussions are one level deep: a comment cannot be the parent of another comment.
        if (parent.isComment())
            return Permission::denied(
                EngineError::msgTopLevelTextMessageExpectedByTextMessageId(m_parentTextMessageId));
        const Permission read = decisionOf<ReadRoomContentPermissionWatcher>(m_roomId);
        if (read.isDenied())
            return read;
    }
    if (m_textMessageType == TextMessageType::Issue) {
        const Permission issues = decisionOf<CreateIssuesPermissionWatcher>(m_roomId);
        if (issues.isDenied())
            return issues;
    }
    if (m_textMessageType == TextMessageType::Meeting) {
        // Unlike the issue rule, the meeting rule is also told whether the message goes into a
        // discussion.
        const Permission meetings
            = decisionOf<CreateMeetingsPermissionWatcher>(m_roomId, m_isInDiscussion);
        if (meetings.isDenied())
            return meetings;
    }
    // Reached by issues and meetings too, so their own rule comes on top of the right to send and
    // does not replace it.
    return roomRights(m_roomId).canSendTextMessages(m_isInDiscussion) == PermissionState::Granted
        ? Permission::granted()
        : Permission::denied();
}
