#pragma once

#include "client_server_protocol/src/push_notifications/FirebaseOptionsRequest.h"
#include "client_server_protocol/src/push_notifications/SetClientDeviceTokenRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The client-side ids of the server's custom Android push project, or three empty texts when
/// it uses none.
class FirebaseOptionsRequestHandler : public RequestHandler
{
public:
    explicit FirebaseOptionsRequestHandler(
        const client_server_protocol::FirebaseOptionsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::FirebaseOptionsRequest m_request;
};

/// Registers the device token of the requester's own session. A device holds one session of a
/// user: every other session of the same user with that token ends. An empty token (a device
/// that registers none) ends nothing.
class SetClientDeviceTokenRequestHandler : public RequestHandler
{
public:
    explicit SetClientDeviceTokenRequestHandler(
        const client_server_protocol::SetClientDeviceTokenRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetClientDeviceTokenRequest m_request;
};

} // namespace network_message_processor_impl
