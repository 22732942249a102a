#pragma once

#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The summary checksum of the attachments of every room of the requester; the rooms of the
/// lowest ids when their checksums do not all fit one answer. What the storage cache does not
/// know yet it computes over later turns of the event loop; the connection's later requests wait
/// behind the answer, so that they are answered in order.
class AttachmentSummaryChecksumsRequestHandler : public RequestHandler
{
public:
    explicit AttachmentSummaryChecksumsRequestHandler(
        const client_server_protocol::AttachmentSummaryChecksumsRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::AttachmentSummaryChecksumsRequest m_request;
};

} // namespace network_message_processor_impl
