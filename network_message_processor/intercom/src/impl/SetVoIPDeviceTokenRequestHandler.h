#pragma once

#include "client_server_protocol/src/voip/SetVoIPDeviceTokenRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Stores the device's VoIP push token on the requesting session.
class SetVoIPDeviceTokenRequestHandler : public RequestHandler
{
public:
    explicit SetVoIPDeviceTokenRequestHandler(
        const client_server_protocol::SetVoIPDeviceTokenRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetVoIPDeviceTokenRequest m_request;
};

} // namespace network_message_processor_impl
