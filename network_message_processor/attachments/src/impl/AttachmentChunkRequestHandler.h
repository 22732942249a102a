#pragma once

#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// One piece of a stored attachment file, as the file storage reads it.
class AttachmentChunkRequestHandler : public RequestHandler
{
public:
    explicit AttachmentChunkRequestHandler(
        const client_server_protocol::AttachmentChunkRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::AttachmentChunkRequest m_request;
};

} // namespace network_message_processor_impl
