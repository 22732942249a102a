/*
 * Records that a user was tied to a room, by two ids, and renders them as text.
 */
#include "engine/src/UserToRoomRelationCreatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

UserToRoomRelationCreatedEngineEvent::UserToRoomRelationCreatedEngineEvent(
    qint64 userId, qint64 roomId)
    : EngineEvent(EngineEventType::UserToRoomRelationCreated)
    , m_userId(userId)
    , m_roomId(roomId)
{ }

QString UserToRoomRelationCreatedEngineEvent::toString() const
{
    // Q_FUNC_INFO names the enclosing function, so it must be expanded inside this method.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}
