#pragma once

#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// A viewer asks the screen publisher's devices for a key frame of the room's shared screen.
/// Only a member of the room may ask.
class KeyFrameForScreenSharingRequiredRequestHandler : public RequestHandler
{
public:
    explicit KeyFrameForScreenSharingRequiredRequestHandler(
        const client_server_protocol::KeyFrameForScreenSharingRequiredRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::KeyFrameForScreenSharingRequiredRequest m_request;
};

} // namespace network_message_processor_impl
