/*
 * Builds changed copies of a room for storing. Both functions read the clock on every call, so
 * even an identical name or equal properties give a fresh last-modified time.
 */
#include "network_message_processor/rooms/src/impl/RoomChanges.h"

#include <QDateTime>

namespace network_message_processor_impl {

Room roomWithName(const Room& room, const QString& roomName)
{
    return Room(room.roomId(), room.roomType(), roomName, room.properties(),
        room.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch());
}

Room roomWithProperties(const Room& room, const RoomProperties& properties)
{
    return Room(room.roomId(), room.roomType(), room.roomName(), properties,
        room.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch());
}

} // namespace network_message_processor_impl
