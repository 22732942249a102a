#pragma once

#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The ids and last-modified times of a room's attachments within an id range; empty for a
/// requester who may not read the room, as its pages are. Read in bounded steps like the text
/// messages' map (TextMessageIdToLastModifiedRequestHandler), holding the connection.
class AttachmentIdToLastModifiedRequestHandler : public RequestHandler
{
public:
    explicit AttachmentIdToLastModifiedRequestHandler(
        const client_server_protocol::AttachmentIdToLastModifiedRequest& request);

    void startAndDeleteLater() override;

private:
    client_server_protocol::AttachmentIdToLastModifiedRequest m_request;
};

} // namespace network_message_processor_impl
