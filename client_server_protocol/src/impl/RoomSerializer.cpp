#include "client_server_protocol/src/impl/RoomSerializer.h"

#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomSet.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol_impl {

QByteArray RoomSerializer::toByteArray(const Room& room)
{
    if (room.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(room.roomId());
    args.appendInt8(qint8(room.roomType().value()));
    args.appendString(room.roomName());
    args.appendByteArray(room.properties().toByteArray());
    args.appendInt64(room.createdUtcMillis());
    args.appendInt64(room.lastModifiedUtcMillis());
    return args.data();
}

bool RoomSerializer::fromByteArray(const QByteArray& serializedRoom, Room* room)
{
    if (serializedRoom.isEmpty()) {
        *room = Room();
        return true;
    }
    ArgReader it(serializedRoom);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    const qint64 roomId = it.nextInt64();
    const qint8 roomType = it.nextInt8();
    const QString roomName = it.nextString();
    const QByteArray properties = it.nextByteArray();
    const qint64 createdUtcMillis = it.nextInt64();
    const qint64 lastModifiedUtcMillis = it.nextInt64();
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    *room = Room(roomId, RoomType::fromInt(roomType), roomName,
        RoomProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
    return true;
}

QByteArray RoomSerializer::toByteArray(const RoomSet& rooms)
{
    ArgList args;
    for (const Room& room : rooms.rooms()) {
        args.appendByteArray(toByteArray(room));
    }
    return args.data();
}

bool RoomSerializer::fromByteArray(const QByteArray& serializedRooms, RoomSet* rooms)
{
    ArgReader it(serializedRooms);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    QList<Room> result;
    while (it.hasNext()) {
        const QByteArray serializedRoom = it.nextByteArray();
        if (it.hasError()) {
            qCritical() << it.errorText();
            return false;
        }
        Room room;
        if (!fromByteArray(serializedRoom, &room)) {
            return false;
        }
        result.append(room);
    }
    *rooms = RoomSet(result);
    return true;
}

} // namespace client_server_protocol_impl
