#pragma once

#include "client_server_protocol/src/attachment/AttachmentPagesRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The synchronisation pages of a room's attachments, with pages made larger than asked where
/// a room has too many attachments for its pages to fit one answer. The storage computes them
/// in bounded steps across turns of the event loop; the connection is held until it is answered.
class AttachmentPagesRequestHandler : public RequestHandler
{
public:
    explicit AttachmentPagesRequestHandler(
        const client_server_protocol::AttachmentPagesRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::AttachmentPagesRequest m_request;
};

} // namespace network_message_processor_impl
