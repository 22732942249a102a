#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class SetCanUsersSelfRemoveFromRoomRequest : public Request
{
public:
    SetCanUsersSelfRemoveFromRoomRequest();
    SetCanUsersSelfRemoveFromRoomRequest(
        int requestId, qint64 roomId, bool canUsersSelfRemoveFromRoom);
    ~SetCanUsersSelfRemoveFromRoomRequest() override;

    qint64 roomId() const { return m_roomId; }
    bool canUsersSelfRemoveFromRoom() const { return m_canUsersSelfRemoveFromRoom; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetCanUsersSelfRemoveFromRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    bool m_canUsersSelfRemoveFromRoom;
};

class SetCanUsersSelfRemoveFromRoomResponse : public Response
{
public:
    SetCanUsersSelfRemoveFromRoomResponse();
    SetCanUsersSelfRemoveFromRoomResponse(int requestId, const ResponseError& error);
    ~SetCanUsersSelfRemoveFromRoomResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetCanUsersSelfRemoveFromRoomResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
