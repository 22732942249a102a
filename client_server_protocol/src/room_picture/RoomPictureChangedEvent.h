/*
 * Event that keeps its own RoomPicture and lends it out by const reference, valid as long as the
 * event lives.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/users_rooms/src/RoomPicture.h"

namespace client_server_protocol {

class RoomPictureChangedEvent : public NetworkMessage
{
public:
    RoomPictureChangedEvent();
    explicit RoomPictureChangedEvent(const RoomPicture& roomPicture);
    ~RoomPictureChangedEvent() override;

    const RoomPicture& roomPicture() const { return m_roomPicture; }

    ArgList toArgs() const override;
    QString toString() const override;

    // Gives a null event when args cannot be decoded, so test isNull() before using the picture.
    static RoomPictureChangedEvent fromArgs(const ArgList& args);

private:
    RoomPicture m_roomPicture;
};

} // namespace client_server_protocol
