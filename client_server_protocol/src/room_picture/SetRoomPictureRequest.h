/*
 * Pairs the request that sets a room's picture with its reply. The request owns its picture bytes
 * and properties and lends them out by const reference, while the reply adds no data to
 * ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

    // After a read error the result is a default request with room id -1 and empty picture data.
    static SetRoomPictureRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    QByteArray m_roomPictureData;
    RoomPictureProperties m_roomPictureProperties;
};

class SetRoomPictureResponse
    : public ErrorOnlyResponse<SetRoomPictureResponse, NetworkMessageType::SetRoomPictureResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    // Hides the template's decoding behind the same fromArgs name the request uses, and passes
    // this spot on as the source position.
    static SetRoomPictureResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
