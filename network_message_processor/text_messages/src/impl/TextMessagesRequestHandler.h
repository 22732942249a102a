#pragma once

#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Messages by id, only those of the requester's rooms; the answer's encoding keeps it inside
/// one frame.
class TextMessagesRequestHandler : public RequestHandler
{
public:
    explicit TextMessagesRequestHandler(const client_server_protocol::TextMessagesRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::TextMessagesRequest m_request;
};

} // namespace network_message_processor_impl
