#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

class ArgList;

namespace client_server_protocol {

/// Asks the server to replace its server id with a new one.
class ResetServerIdRequest : public Request
{
public:
    ResetServerIdRequest();
    ResetServerIdRequest(int requestId);
    ~ResetServerIdRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static ResetServerIdRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

class ResetServerIdResponse : public Response
{
public:
    ResetServerIdResponse();
    ResetServerIdResponse(int requestId, const ResponseError& error);
    ~ResetServerIdResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static ResetServerIdResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
