#pragma once

#include "client_server_protocol/src/video/TransmitVideoFrameRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Relays a camera frame, as it came, to every session that watches the requester's camera.
class TransmitVideoFrameRequestHandler : public RequestHandler
{
public:
    explicit TransmitVideoFrameRequestHandler(
        const client_server_protocol::TransmitVideoFrameRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::TransmitVideoFrameRequest m_request;
};

} // namespace network_message_processor_impl
