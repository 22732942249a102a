/*
 * Pairs a request that carries one idle flag with its reply, whose decoding is left to the
 * ErrorOnlyResponse template.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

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

class SetIdleStateResponse
    : public ErrorOnlyResponse<SetIdleStateResponse, NetworkMessageType::SetIdleStateResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetIdleStateResponse fromArgs(const ArgList& args)
    {
        // The macros expand here, so decode receives the position of this function rather than its
        // own. Qt makes them null and 0 in builds without message log context.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
