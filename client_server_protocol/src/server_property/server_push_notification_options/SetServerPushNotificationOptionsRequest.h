#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

class SetServerPushNotificationOptionsResponse
    : public ErrorOnlyResponse<SetServerPushNotificationOptionsResponse,
          NetworkMessageType::SetServerPushNotificationOptionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetServerPushNotificationOptionsResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
