#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// The id of the new private room, -1 in an error answer; a list without the id reads as -1.
class CreatePrivateRoomResponse : public Response
{
public:
    CreatePrivateRoomResponse();
    CreatePrivateRoomResponse(int requestId, const ResponseError& error, qint64 createdRoomId);
    CreatePrivateRoomResponse(int requestId, const ResponseError& error);
    CreatePrivateRoomResponse(int requestId, qint64 createdRoomId);
    ~CreatePrivateRoomResponse() override;

    qint64 createdRoomId() const { return m_createdRoomId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static CreatePrivateRoomResponse fromArgs(const ArgList& args);

private:
    qint64 m_createdRoomId;
};

} // namespace client_server_protocol
