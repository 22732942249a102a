#pragma once

#include "client_server_protocol/src/attachment/upload/AttachmentFileInfoRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Tells a resuming client how much of the file the server holds. Only a requester who may
/// download the attachment learns anything; everyone else hears that there is no file.
class AttachmentFileInfoRequestHandler : public RequestHandler
{
public:
    explicit AttachmentFileInfoRequestHandler(
        const client_server_protocol::AttachmentFileInfoRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::AttachmentFileInfoRequest m_request;
};

} // namespace network_message_processor_impl
