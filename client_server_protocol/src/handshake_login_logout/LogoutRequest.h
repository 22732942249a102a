/*
 * Declares the two messages of a logout: a request that adds no fields to its base, and a response
 * whose constructors and decoding come from a shared template.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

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

class LogoutResponse : public ErrorOnlyResponse<LogoutResponse, NetworkMessageType::LogoutResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static LogoutResponse fromArgs(const ArgList& args)
    {
        // The macros expand where they are written, so decode receives the position of this
        // function and not one inside the template.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
