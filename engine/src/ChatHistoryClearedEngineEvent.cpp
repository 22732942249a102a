/*
 * Builds the event for a cleared room history, with copies of both id sets, and its log form.
 */
#include "engine/src/ChatHistoryClearedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

ChatHistoryClearedEngineEvent::ChatHistoryClearedEngineEvent(qint64 roomId,
    const FlatSet<qint64>& deletedAttachmentIds, const FlatSet<qint64>& usersToNotify)
    : EngineEvent(EngineEventType::ChatHistoryCleared)
    , m_roomId(roomId)
    , m_deletedAttachmentIds(deletedAttachmentIds)
    , m_usersToNotify(usersToNotify)
{ }

QString ChatHistoryClearedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    // Only the number of deleted attachments is printed, so three ids show as 3; the users to
    // notify are passed whole.
    helper.append(QStringLiteral("m_deletedAttachmentIds.size()"), m_deletedAttachmentIds.size());
    helper.append(QStringLiteral("m_usersToNotify"), m_usersToNotify);
    return helper.toString();
}
