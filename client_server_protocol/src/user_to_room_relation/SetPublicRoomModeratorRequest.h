#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class SetPublicRoomModeratorRequest : public Request
{
public:
    SetPublicRoomModeratorRequest();
    SetPublicRoomModeratorRequest(
        int requestId, qint64 roomId, qint64 targetUserId, bool isModerator);
    ~SetPublicRoomModeratorRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 targetUserId() const { return m_targetUserId; }
    bool isModerator() const { return m_isModerator; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetPublicRoomModeratorRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_targetUserId;
    bool m_isModerator;
};

class SetPublicRoomModeratorResponse : public Response
{
public:
    SetPublicRoomModeratorResponse();
    SetPublicRoomModeratorResponse(int requestId, const ResponseError& error);
    ~SetPublicRoomModeratorResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetPublicRoomModeratorResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
