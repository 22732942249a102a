/*
 * Tags the event as RoomPictureCreated and keeps the room id.
 */
#include "engine/src/RoomPictureCreatedEngineEvent.h"

RoomPictureCreatedEngineEvent::RoomPictureCreatedEngineEvent(qint64 roomId)
    : EngineEvent(EngineEventType::RoomPictureCreated)
    , m_roomId(roomId)
{ }
