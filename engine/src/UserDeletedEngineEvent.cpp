/*
 * Tags the event as UserDeleted and keeps the user id with the two id sets gathered for the
 * deletion.
 */
#include "engine/src/UserDeletedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

UserDeletedEngineEvent::UserDeletedEngineEvent(qint64 userId,
    const FlatSet<qint64>& deletedAttachmentIds, const FlatSet<qint64>& usersToNotify)
    : EngineEvent(EngineEventType::UserDeleted)
    , m_userId(userId)
    , m_deletedAttachmentIds(deletedAttachmentIds)
    , m_usersToNotify(usersToNotify)
{ }

QString UserDeletedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_userId"), m_userId);
    // Attachment ids go in as a count, so three deleted attachments show as 3, while the users to
    // notify are passed whole.
    helper.append(QStringLiteral("m_deletedAttachmentIds.size()"), m_deletedAttachmentIds.size());
    helper.append(QStringLiteral("m_usersToNotify"), m_usersToNotify);
    return helper.toString();
}
