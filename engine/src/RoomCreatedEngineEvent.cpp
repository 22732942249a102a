/*
 * Tags the event as RoomCreated and renders it as text from its class name and the room id.
 */
#include "engine/src/RoomCreatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

RoomCreatedEngineEvent::RoomCreatedEngineEvent(qint64 roomId)
    : EngineEvent(EngineEventType::RoomCreated)
    , m_roomId(roomId)
{ }

QString RoomCreatedEngineEvent::toString() const
{
    // Q_FUNC_INFO describes the enclosing function, so it has to be expanded here, inside the
    // member.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}
