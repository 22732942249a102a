#pragma once

#include "client_server_protocol/src/attachment/update/UpdateAttachmentStateRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Sets the state the client reports, in any order, until the attachment is ready for download.
class UpdateAttachmentStateRequestHandler : public RequestHandler
{
public:
    explicit UpdateAttachmentStateRequestHandler(
        const client_server_protocol::UpdateAttachmentStateRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::UpdateAttachmentStateRequest m_request;
};

} // namespace network_message_processor_impl
