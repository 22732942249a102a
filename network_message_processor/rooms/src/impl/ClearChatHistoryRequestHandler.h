#pragma once

#include "client_server_protocol/src/room/ClearChatHistoryRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Clears the top-level messages of a room chosen by age or creation-time range, with their
/// comments and attachments, 100 ms after the answer.
class ClearChatHistoryRequestHandler : public RequestHandler
{
public:
    explicit ClearChatHistoryRequestHandler(
        const client_server_protocol::ClearChatHistoryRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::ClearChatHistoryRequest m_request;
};

} // namespace network_message_processor_impl
