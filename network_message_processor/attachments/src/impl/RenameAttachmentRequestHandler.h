#pragma once

#include "client_server_protocol/src/attachment/update/RenameAttachmentRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Gives an attachment a new file name, without surrounding white space.
class RenameAttachmentRequestHandler : public RequestHandler
{
public:
    explicit RenameAttachmentRequestHandler(
        const client_server_protocol::RenameAttachmentRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::RenameAttachmentRequest m_request;
};

} // namespace network_message_processor_impl
