#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class AcceptInviteRequest : public Request
{
public:
    AcceptInviteRequest();
    AcceptInviteRequest(int requestId, qint64 roomId, qint64 senderUserId);
    ~AcceptInviteRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 senderUserId() const { return m_senderUserId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AcceptInviteRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_senderUserId;
};

class AcceptInviteResponse : public Response
{
public:
    AcceptInviteResponse();
    AcceptInviteResponse(int requestId, const ResponseError& error);
    ~AcceptInviteResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static AcceptInviteResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
