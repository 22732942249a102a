#pragma once

#include "client_server_protocol/src/text_message/delete/DeleteTextMessageRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Deletes a message with its discussion and attachments; the answer is always a success (a
/// message that is gone already is logged by the engine).
class DeleteTextMessageRequestHandler : public RequestHandler
{
public:
    explicit DeleteTextMessageRequestHandler(
        const client_server_protocol::DeleteTextMessageRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::DeleteTextMessageRequest m_request;
};

} // namespace network_message_processor_impl
