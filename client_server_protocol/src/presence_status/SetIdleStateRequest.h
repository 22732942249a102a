#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// Reports that the client's user has become idle, or active again.
class SetIdleStateRequest : public Request
{
public:
    SetIdleStateRequest();
    SetIdleStateRequest(int requestId, bool isIdleState);

    ArgList toArgs() const override;
    static SetIdleStateRequest fromArgs(const ArgList& args);
    QString toString() const override;

    bool isIdleState() const { return m_isIdleState; }

private:
    bool m_isIdleState;
};

class SetIdleStateResponse : public Response
{
public:
    SetIdleStateResponse();
    SetIdleStateResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static SetIdleStateResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
