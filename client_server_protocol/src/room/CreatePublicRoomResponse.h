/*
 * Declares the response that reports the id of a newly created public room, with the request id
 * and error kept in Response.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class CreatePublicRoomResponse : public Response
{
public:
    CreatePublicRoomResponse();
    CreatePublicRoomResponse(int requestId, const ResponseError& error, qint64 createdRoomId);
    CreatePublicRoomResponse(int requestId, const ResponseError& error);
    CreatePublicRoomResponse(int requestId, qint64 createdRoomId);
    ~CreatePublicRoomResponse() override;

    qint64 createdRoomId() const { return m_createdRoomId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static CreatePublicRoomResponse fromArgs(const ArgList& args);

private:
    // Holds -1 unless a constructor was given an id, so 0 is not the empty value here.
    qint64 m_createdRoomId;
};

} // namespace client_server_protocol
