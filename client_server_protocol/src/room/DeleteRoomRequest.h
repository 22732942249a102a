#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class DeleteRoomRequest : public Request
{
public:
    DeleteRoomRequest();
    DeleteRoomRequest(int requestId, qint64 roomId);
    ~DeleteRoomRequest() override;

    qint64 roomId() const { return m_roomId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static DeleteRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
};

class DeleteRoomResponse : public Response
{
public:
    DeleteRoomResponse();
    DeleteRoomResponse(int requestId, const ResponseError& error);
    ~DeleteRoomResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static DeleteRoomResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
