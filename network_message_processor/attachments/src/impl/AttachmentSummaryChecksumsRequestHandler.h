#pragma once

#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The summary checksum of the attachments of every room of the requester; the rooms of the
/// lowest ids when their checksums do not all fit one answer.
class AttachmentSummaryChecksumsRequestHandler : public RequestHandler
{
public:
    explicit AttachmentSummaryChecksumsRequestHandler(
        const client_server_protocol::AttachmentSummaryChecksumsRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::AttachmentSummaryChecksumsRequest m_request;
};

} // namespace network_message_processor_impl
