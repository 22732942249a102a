#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class RemoveUserFromPublicRoomRequest : public Request
{
public:
    RemoveUserFromPublicRoomRequest();
    RemoveUserFromPublicRoomRequest(int requestId, qint64 userId, qint64 roomId);
    ~RemoveUserFromPublicRoomRequest() override;

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static RemoveUserFromPublicRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_userId;
    qint64 m_roomId;
};

class RemoveUserFromPublicRoomResponse : public Response
{
public:
    RemoveUserFromPublicRoomResponse();
    RemoveUserFromPublicRoomResponse(int requestId, const ResponseError& error);
    ~RemoveUserFromPublicRoomResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static RemoveUserFromPublicRoomResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
