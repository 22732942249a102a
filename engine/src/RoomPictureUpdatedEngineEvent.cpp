/*
 * Tags the event as RoomPictureUpdated and renders it as text from its class name and the room id.
 */
#include "engine/src/RoomPictureUpdatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

// The same event type announces a room's first picture, so receivers cannot tell it from a
// replacement.
RoomPictureUpdatedEngineEvent::RoomPictureUpdatedEngineEvent(qint64 roomId)
    : EngineEvent(EngineEventType::RoomPictureUpdated)
    , m_roomId(roomId)
{ }

QString RoomPictureUpdatedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}
