#pragma once

#include "client_server_protocol/src/attachment/delete/DeleteAttachmentRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Deletes an attachment; its text message goes with its last attachment when it has no text
/// and the requester may delete it, and is otherwise marked changed for the other members.
class DeleteAttachmentRequestHandler : public RequestHandler
{
public:
    explicit DeleteAttachmentRequestHandler(
        const client_server_protocol::DeleteAttachmentRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::DeleteAttachmentRequest m_request;
};

} // namespace network_message_processor_impl
