#pragma once

#include "client_server_protocol/src/call/EndCallRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Ends, declines or cancels a call: every device of every member of the room is told, with the
/// client's reason unchanged. Only a member of the room can end a call there.
class EndCallRequestHandler : public RequestHandler
{
public:
    explicit EndCallRequestHandler(const client_server_protocol::EndCallRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::EndCallRequest m_request;
};

} // namespace network_message_processor_impl
