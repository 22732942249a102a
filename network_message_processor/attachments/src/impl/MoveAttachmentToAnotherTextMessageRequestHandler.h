#pragma once

#include "client_server_protocol/src/attachment/move_to_another_text_message/MoveAttachmentToAnotherTextMessageRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Moves an attachment to another text message and that message's room; the engine checks and
/// logs, the answer is without error.
class MoveAttachmentToAnotherTextMessageRequestHandler : public RequestHandler
{
public:
    explicit MoveAttachmentToAnotherTextMessageRequestHandler(
        const client_server_protocol::MoveAttachmentToAnotherTextMessageRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::MoveAttachmentToAnotherTextMessageRequest m_request;
};

} // namespace network_message_processor_impl
