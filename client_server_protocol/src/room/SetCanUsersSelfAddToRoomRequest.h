#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class SetCanUsersSelfAddToRoomRequest : public Request
{
public:
    SetCanUsersSelfAddToRoomRequest();
    SetCanUsersSelfAddToRoomRequest(int requestId, qint64 roomId, bool canUsersSelfAddToRoom);
    ~SetCanUsersSelfAddToRoomRequest() override;

    qint64 roomId() const { return m_roomId; }
    bool canUsersSelfAddToRoom() const { return m_canUsersSelfAddToRoom; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetCanUsersSelfAddToRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    bool m_canUsersSelfAddToRoom;
};

class SetCanUsersSelfAddToRoomResponse : public Response
{
public:
    SetCanUsersSelfAddToRoomResponse();
    SetCanUsersSelfAddToRoomResponse(int requestId, const ResponseError& error);
    ~SetCanUsersSelfAddToRoomResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetCanUsersSelfAddToRoomResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
