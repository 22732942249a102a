/*
 * Declares the response that carries the id of a cloned public room next to the request id and
 * error held by Response.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class ClonePublicRoomResponse : public Response
{
public:
    ClonePublicRoomResponse();
    ClonePublicRoomResponse(int requestId, const ResponseError& error, qint64 createdRoomId);
    ClonePublicRoomResponse(int requestId, const ResponseError& error);
    ClonePublicRoomResponse(int requestId, qint64 createdRoomId);
    ~ClonePublicRoomResponse() override;

    qint64 createdRoomId() const { return m_createdRoomId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static ClonePublicRoomResponse fromArgs(const ArgList& args);

private:
    // Stays -1 when the answer has only an error or was default-constructed.
    qint64 m_createdRoomId;
};

} // namespace client_server_protocol
