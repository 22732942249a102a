#pragma once

#include "client_server_protocol/src/attachment/create/CreateAttachmentRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Creates the record of a new attachment on the requester's text message (his latest one in
/// the room when none is named) and marks that message changed for the other members. A failure
/// answers with the null attachment.
class CreateAttachmentRequestHandler : public RequestHandler
{
public:
    explicit CreateAttachmentRequestHandler(
        const client_server_protocol::CreateAttachmentRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::CreateAttachmentRequest m_request;
};

} // namespace network_message_processor_impl
