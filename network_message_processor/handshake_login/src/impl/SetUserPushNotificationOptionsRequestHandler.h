#pragma once

#include "client_server_protocol/src/push_notifications/SetUserPushNotificationOptionsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Sets whether, and in which presence statuses, the requester's session gets push notifications.
class SetUserPushNotificationOptionsRequestHandler : public RequestHandler
{
public:
    explicit SetUserPushNotificationOptionsRequestHandler(
        const client_server_protocol::SetUserPushNotificationOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetUserPushNotificationOptionsRequest m_request;
};

} // namespace network_message_processor_impl
