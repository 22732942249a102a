/*
 * Turns a room into six typed elements and back, and a room set into a list whose elements are
 * those single-room byte arrays. The appends in the writer and the next calls in the reader form
 * one contract: same order and same widths. Null handling, error checks and logging are left to
 * EntitySerializer, which gets the per-room steps as callbacks.
 */
#include "client_server_protocol/src/impl/RoomSerializer.h"

#include "client_server_protocol/src/impl/EntitySerializer.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomSet.h"

namespace client_server_protocol_impl {

QByteArray RoomSerializer::toByteArray(const Room& room)
{
    return EntitySerializer::toByteArray(room, [&](ArgList* args) {
        args->appendInt64(room.roomId());
        // The type travels in one signed byte, so a RoomType value has to lie within -128 to 127
        // to come back unchanged.
        args->appendInt8(qint8(room.roomType().value()));
        args->appendString(room.roomName());
        args->appendByteArray(room.properties().toByteArray());
        args->appendInt64(room.createdUtcMillis());
        args->appendInt64(room.lastModifiedUtcMillis());
    });
}

bool RoomSerializer::fromByteArray(const QByteArray& serializedRoom, Room* room)
{
    return EntitySerializer::fromByteArray(serializedRoom, room, Q_FUNC_INFO, [](ArgReader& it) {
        const qint64 roomId = it.nextInt64();
        const qint8 roomType = it.nextInt8();
        const QString roomName = it.nextString();
        const QByteArray properties = it.nextByteArray();
        const qint64 createdUtcMillis = it.nextInt64();
        const qint64 lastModifiedUtcMillis = it.nextInt64();
        // Captures by copy, because the locals are gone once the outer lambda has returned.
        return [=] {
            return Room(roomId, RoomType::fromInt(roomType), roomName,
                RoomProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
        };
    });
}

QByteArray RoomSerializer::toByteArray(const RoomSet& rooms)
{
    return EntitySerializer::listToByteArray(rooms.rooms(), &RoomSerializer::toByteArray);
}

bool RoomSerializer::fromByteArray(const QByteArray& serializedRooms, RoomSet* rooms)
{
    return EntitySerializer::listFromByteArray<Room>(
        serializedRooms, rooms, Q_FUNC_INFO, &RoomSerializer::fromByteArray);
}

} // namespace client_server_protocol_impl
