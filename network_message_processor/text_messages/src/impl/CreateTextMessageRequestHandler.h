#pragma once

#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Sends a message: the engine stores it with the requester as author and announces it, and
/// the requester learns the new id. A comment is sent only under a parent that exists, lies
/// in the same room, is top-level and is readable by the requester.
class CreateTextMessageRequestHandler : public RequestHandler
{
public:
    explicit CreateTextMessageRequestHandler(
        const client_server_protocol::CreateTextMessageRequest& request);

    client_server_protocol::Response* handle() override;

    /// The error of a creation the engine refused.
    static QString msgCannotCreateTextMessage();

private:
    client_server_protocol::CreateTextMessageRequest m_request;
};

} // namespace network_message_processor_impl
