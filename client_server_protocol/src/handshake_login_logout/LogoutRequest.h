#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// Ends the caller's user session.
class LogoutRequest : public Request
{
public:
    LogoutRequest();
    explicit LogoutRequest(int requestId);

    ArgList toArgs() const override;
    static LogoutRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

class LogoutResponse : public Response
{
public:
    LogoutResponse();
    LogoutResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static LogoutResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
