#pragma once

#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The page list of a room's messages, computed on the global thread pool; empty for a
/// requester who is not a member of the room.
class TextMessagePagesRequestHandler : public RequestHandler
{
public:
    explicit TextMessagePagesRequestHandler(
        const client_server_protocol::TextMessagePagesRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::TextMessagePagesRequest m_request;
};

} // namespace network_message_processor_impl
