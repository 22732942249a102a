#pragma once

#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/SetServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/TestPushNotificationRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Answers the stored push options without the custom Android project's private key.
class ServerPushNotificationOptionsRequestHandler : public RequestHandler
{
public:
    explicit ServerPushNotificationOptionsRequestHandler(
        const client_server_protocol::ServerPushNotificationOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::ServerPushNotificationOptionsRequest m_request;
};

/// Stores the request's push options; an empty custom Android private key keeps the stored key.
class SetServerPushNotificationOptionsRequestHandler : public RequestHandler
{
public:
    explicit SetServerPushNotificationOptionsRequestHandler(
        const client_server_protocol::SetServerPushNotificationOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetServerPushNotificationOptionsRequest m_request;
};

/// Asks the push sender for a test notification to every session of the requester's user
/// (target SenderOnly) or, for any other target, to every session of the server.
class TestPushNotificationRequestHandler : public RequestHandler
{
public:
    explicit TestPushNotificationRequestHandler(
        const client_server_protocol::TestPushNotificationRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::TestPushNotificationRequest m_request;
};

} // namespace network_message_processor_impl
