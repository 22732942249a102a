#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/RoomPicture.h"

namespace client_server_protocol {

/// A room's picture, unless the client's copy is current. Carries no ResponseError on the wire.
class RoomPictureResponse : public Response
{
public:
    /// Whether the room has a picture and whether the client's copy is current.
    enum Status : qint8 {
        StatusNotFound = 0,
        StatusNotModified = 1,
        CreatedOrUpdated = 2,
    };

    RoomPictureResponse();
    RoomPictureResponse(
        int requestId, Status status, qint64 roomId, const RoomPicture& roomPicture);
    ~RoomPictureResponse() override;

    Status status() const { return m_status; }
    qint64 roomId() const { return m_roomId; }
    const RoomPicture& roomPicture() const { return m_roomPicture; }

    /// The status of a wire value; an unknown value is logged and read as StatusNotModified.
    static Status castToStatus(qint8 statusValue);
    static QString displayName(Status status);

    ArgList toArgs() const override;
    QString toString() const override;

    static RoomPictureResponse fromArgs(const ArgList& args);

private:
    Status m_status;
    qint64 m_roomId;
    RoomPicture m_roomPicture;
};

} // namespace client_server_protocol
