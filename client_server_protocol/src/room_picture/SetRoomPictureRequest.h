#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/RoomPictureProperties.h"

#include <QByteArray>

namespace client_server_protocol {

class SetRoomPictureRequest : public Request
{
public:
    SetRoomPictureRequest();
    SetRoomPictureRequest(int requestId, qint64 roomId, const QByteArray& roomPictureData,
        const RoomPictureProperties& roomPictureProperties);
    ~SetRoomPictureRequest() override;

    qint64 roomId() const { return m_roomId; }
    const QByteArray& roomPictureData() const { return m_roomPictureData; }
    const RoomPictureProperties& roomPictureProperties() const { return m_roomPictureProperties; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetRoomPictureRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    QByteArray m_roomPictureData;
    RoomPictureProperties m_roomPictureProperties;
};

class SetRoomPictureResponse : public Response
{
public:
    SetRoomPictureResponse();
    SetRoomPictureResponse(int requestId, const ResponseError& error);
    ~SetRoomPictureResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetRoomPictureResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
