/*
 * Records a removed relation between a user and a room, copying the set of users to notify, and
 * renders all three values as text.
 */
#include "engine/src/UserToRoomRelationDeletedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

UserToRoomRelationDeletedEngineEvent::UserToRoomRelationDeletedEngineEvent(
    qint64 userId, qint64 roomId, const FlatSet<qint64>& usersToNotify)
    : EngineEvent(EngineEventType::UserToRoomRelationDeleted)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_usersToNotify(usersToNotify)
{ }

QString UserToRoomRelationDeletedEngineEvent::toString() const
{
    // Q_FUNC_INFO names the enclosing function, so it must be expanded here.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_usersToNotify"), m_usersToNotify);
    return helper.toString();
}
