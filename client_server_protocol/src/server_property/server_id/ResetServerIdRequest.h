#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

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

class ResetServerIdResponse
    : public ErrorOnlyResponse<ResetServerIdResponse, NetworkMessageType::ResetServerIdResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static ResetServerIdResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
