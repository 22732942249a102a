#pragma once

#include <QByteArray>

class Room;
class RoomSet;

namespace client_server_protocol_impl {

/// Writes rooms into the bytes of an argument list and reads them back. Rooms travel only
/// inside a room set; the single-room functions serve the set functions. A null room is zero
/// bytes. A reader returns false, logging the reader's error text, and leaves its output
/// untouched when the bytes do not hold what it expects.
class RoomSerializer
{
public:
    static QByteArray toByteArray(const Room& room);
    static bool fromByteArray(const QByteArray& serializedRoom, Room* room);
    /// One ByteArray element per room, in the set's order.
    static QByteArray toByteArray(const RoomSet& rooms);
    /// The rooms read are sorted by id, without duplicates.
    static bool fromByteArray(const QByteArray& serializedRooms, RoomSet* rooms);
};

} // namespace client_server_protocol_impl
