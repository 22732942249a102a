/*
 * Declares the probe, which adds no data to the request id, and its answer, whose constructors and
 * decoding come from the ErrorOnlyResponse template.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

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

class UdpPingResponse
    : public ErrorOnlyResponse<UdpPingResponse, NetworkMessageType::UdpPingResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static UdpPingResponse fromArgs(const ArgList& args)
    {
        // The macros expand here, so any location they carry is this function's, not that of the
        // shared decode.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
