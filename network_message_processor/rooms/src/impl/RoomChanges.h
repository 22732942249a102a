#pragma once

#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomProperties.h"

#include <QString>

namespace network_message_processor_impl {

/// The text of every room creation that the engine refused (it logs why); clients already show
/// it with the id -1.
inline QString cannotCreateRoomText() { return QStringLiteral("Cannot create room in database."); }

/// A stored room is never edited in place: these build the value handed to updateRoom, with the
/// same id, type and creation time, the one changed field and a last-modified time of now.
Room roomWithName(const Room& room, const QString& roomName);
Room roomWithProperties(const Room& room, const RoomProperties& properties);

} // namespace network_message_processor_impl
