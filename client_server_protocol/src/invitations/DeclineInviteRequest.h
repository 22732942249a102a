#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class DeclineInviteRequest : public Request
{
public:
    DeclineInviteRequest();
    DeclineInviteRequest(int requestId, qint64 roomId, qint64 senderUserId);
    ~DeclineInviteRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 senderUserId() const { return m_senderUserId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static DeclineInviteRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_senderUserId;
};

class DeclineInviteResponse : public Response
{
public:
    DeclineInviteResponse();
    DeclineInviteResponse(int requestId, const ResponseError& error);
    ~DeclineInviteResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static DeclineInviteResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
