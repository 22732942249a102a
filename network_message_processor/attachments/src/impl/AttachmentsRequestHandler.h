#pragma once

#include "client_server_protocol/src/attachment/AttachmentsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The attachments of the given ids that exist, in ascending id for as long as they fit one
/// answer.
class AttachmentsRequestHandler : public RequestHandler
{
public:
    explicit AttachmentsRequestHandler(const client_server_protocol::AttachmentsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::AttachmentsRequest m_request;
};

} // namespace network_message_processor_impl
