#pragma once

#include "client_server_protocol/src/nudge/SendNudgeRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Nudges the named members of a room: a NudgeEvent to each of their connections and a push
/// to each of their sessions with a device token. Named users who are not members get nothing.
class SendNudgeRequestHandler : public RequestHandler
{
public:
    explicit SendNudgeRequestHandler(const client_server_protocol::SendNudgeRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SendNudgeRequest m_request;
};

} // namespace network_message_processor_impl
