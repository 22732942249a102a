#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class SetAutoAddNewUsersToRoomRequest : public Request
{
public:
    SetAutoAddNewUsersToRoomRequest();
    SetAutoAddNewUsersToRoomRequest(int requestId, qint64 roomId, bool autoAddNewUsersToRoom);
    ~SetAutoAddNewUsersToRoomRequest() override;

    qint64 roomId() const { return m_roomId; }
    bool autoAddNewUsersToRoom() const { return m_autoAddNewUsersToRoom; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetAutoAddNewUsersToRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    bool m_autoAddNewUsersToRoom;
};

class SetAutoAddNewUsersToRoomResponse : public Response
{
public:
    SetAutoAddNewUsersToRoomResponse();
    SetAutoAddNewUsersToRoomResponse(int requestId, const ResponseError& error);
    ~SetAutoAddNewUsersToRoomResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetAutoAddNewUsersToRoomResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
