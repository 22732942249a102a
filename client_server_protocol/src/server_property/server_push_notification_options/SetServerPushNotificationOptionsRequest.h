#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"

class ArgList;

namespace client_server_protocol {

/// An empty Android private key in the options keeps the stored one.
class SetServerPushNotificationOptionsRequest : public Request
{
public:
    SetServerPushNotificationOptionsRequest();
    SetServerPushNotificationOptionsRequest(
        int requestId, const ServerPushNotificationOptions& serverPushNotificationOptions);
    ~SetServerPushNotificationOptionsRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetServerPushNotificationOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const ServerPushNotificationOptions& serverPushNotificationOptions() const
    {
        return m_serverPushNotificationOptions;
    }

private:
    ServerPushNotificationOptions m_serverPushNotificationOptions;
};

class SetServerPushNotificationOptionsResponse : public Response
{
public:
    SetServerPushNotificationOptionsResponse();
    SetServerPushNotificationOptionsResponse(int requestId, const ResponseError& error);
    ~SetServerPushNotificationOptionsResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetServerPushNotificationOptionsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
