/*
 * Tags the event as RoomPictureDeleted and renders it as text from its class name and the room id.
 */
#include "engine/src/RoomPictureDeletedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

RoomPictureDeletedEngineEvent::RoomPictureDeletedEngineEvent(qint64 roomId)
    : EngineEvent(EngineEventType::RoomPictureDeleted)
    , m_roomId(roomId)
{ }

QString RoomPictureDeletedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The label repeats the field's name, so renaming the field means changing this string too.
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    return helper.toString();
}
