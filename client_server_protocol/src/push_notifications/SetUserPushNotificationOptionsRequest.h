#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/permissions_options/src/UserPushNotificationOptions.h"

namespace client_server_protocol {

/// Whether this session gets push notifications, and in which of the user's presence statuses.
class SetUserPushNotificationOptionsRequest : public Request
{
public:
    /// Request id 0 with the default options.
    SetUserPushNotificationOptionsRequest();
    SetUserPushNotificationOptionsRequest(
        int requestId, const UserPushNotificationOptions& userPushNotificationOptions);

    ArgList toArgs() const override;
    /// Options bytes that do not read give the default options; the request stays valid.
    static SetUserPushNotificationOptionsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const UserPushNotificationOptions& userPushNotificationOptions() const
    {
        return m_userPushNotificationOptions;
    }

private:
    UserPushNotificationOptions m_userPushNotificationOptions;
};

class SetUserPushNotificationOptionsResponse
    : public ErrorOnlyResponse<SetUserPushNotificationOptionsResponse,
          NetworkMessageType::SetUserPushNotificationOptionsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetUserPushNotificationOptionsResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
