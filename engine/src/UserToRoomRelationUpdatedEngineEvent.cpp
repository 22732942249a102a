/*
 * Records that the relation between a user and a room changed, and renders both ids as text.
 */
#include "engine/src/UserToRoomRelationUpdatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

UserToRoomRelationUpdatedEngineEvent::UserToRoomRelationUpdatedEngineEvent(
    qint64 userId, qint64 roomId)
    : EngineEvent(EngineEventType::UserToRoomRelationUpdated)
    , m_userId(userId)
    , m_roomId(roomId)
{ }

QString UserToRoomRelationUpdatedEngineEvent::toString() const
{
    // Q_FUNC_INFO names the enclosing function, so it must be expanded inside this method.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}
