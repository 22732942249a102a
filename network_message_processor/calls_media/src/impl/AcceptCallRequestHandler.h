#pragma once

#include "client_server_protocol/src/call/AcceptCallRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// A callee accepts a call: the caller's devices and the callee's other devices (which stop
/// ringing) are told. Only a call whose caller belongs to the room can be accepted; the
/// permission check has already held the callee to the room.
class AcceptCallRequestHandler : public RequestHandler
{
public:
    explicit AcceptCallRequestHandler(const client_server_protocol::AcceptCallRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::AcceptCallRequest m_request;
};

} // namespace network_message_processor_impl
