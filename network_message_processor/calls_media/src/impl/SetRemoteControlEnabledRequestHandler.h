#pragma once

#include "client_server_protocol/src/screen_sharing_and_remote_control/SetRemoteControlEnabledRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The publisher names who may control his shared screen in a room, replacing the room's
/// previous grant; an empty set withdraws it. Only a member of the room grants, and only to
/// members: other users named are left out and never told.
class SetRemoteControlEnabledRequestHandler : public RequestHandler
{
public:
    explicit SetRemoteControlEnabledRequestHandler(
        const client_server_protocol::SetRemoteControlEnabledRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetRemoteControlEnabledRequest m_request;
};

} // namespace network_message_processor_impl
