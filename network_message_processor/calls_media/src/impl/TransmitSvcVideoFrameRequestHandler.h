#pragma once

#include "client_server_protocol/src/video/TransmitSvcVideoFrameRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Relays a scalable camera frame to every session that watches the requester's camera, each
/// cut by the receiving session's quality manager to the layers that receiver should get now.
/// The reply carries the server's clock.
class TransmitSvcVideoFrameRequestHandler : public RequestHandler
{
public:
    explicit TransmitSvcVideoFrameRequestHandler(
        const client_server_protocol::TransmitSvcVideoFrameRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::TransmitSvcVideoFrameRequest m_request;
};

} // namespace network_message_processor_impl
