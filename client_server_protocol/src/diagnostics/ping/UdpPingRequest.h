#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

/// A round-trip probe over the UDP relay.
class UdpPingRequest : public Request
{
public:
    UdpPingRequest();
    explicit UdpPingRequest(int requestId);

    ArgList toArgs() const override;
    static UdpPingRequest fromArgs(const ArgList& args);
    QString toString() const override;
};

class UdpPingResponse : public Response
{
public:
    UdpPingResponse();
    UdpPingResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static UdpPingResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
