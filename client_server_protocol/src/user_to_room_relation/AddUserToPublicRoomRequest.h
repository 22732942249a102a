#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class AddUserToPublicRoomRequest : public Request
{
public:
    AddUserToPublicRoomRequest();
    AddUserToPublicRoomRequest(int requestId, qint64 userId, qint64 roomId);
    ~AddUserToPublicRoomRequest() override;

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AddUserToPublicRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_userId;
    qint64 m_roomId;
};

class AddUserToPublicRoomResponse : public Response
{
public:
    AddUserToPublicRoomResponse();
    AddUserToPublicRoomResponse(int requestId, const ResponseError& error);
    ~AddUserToPublicRoomResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static AddUserToPublicRoomResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
