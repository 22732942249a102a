#pragma once

#include "client_server_protocol/src/attachment/update/SetAttachmentFileChecksumRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Stores the checksum that the client computed, once, and opens the upload: chunks are taken
/// only from then on.
class SetAttachmentFileChecksumRequestHandler : public RequestHandler
{
public:
    explicit SetAttachmentFileChecksumRequestHandler(
        const client_server_protocol::SetAttachmentFileChecksumRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetAttachmentFileChecksumRequest m_request;
};

} // namespace network_message_processor_impl
