/*
 * Tags the event as RoomUpdated and renders it as text from its class name and the room id.
 */
#include "engine/src/RoomUpdatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

RoomUpdatedEngineEvent::RoomUpdatedEngineEvent(qint64 roomId)
    : EngineEvent(EngineEventType::RoomUpdated)
    , m_roomId(roomId)
{ }

QString RoomUpdatedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}
