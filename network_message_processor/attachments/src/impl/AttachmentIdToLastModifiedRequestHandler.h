#pragma once

#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The ids and last-modified times of a room's attachments within an id range; empty for a
/// requester who may not read the room, as its pages are.
class AttachmentIdToLastModifiedRequestHandler : public RequestHandler
{
public:
    explicit AttachmentIdToLastModifiedRequestHandler(
        const client_server_protocol::AttachmentIdToLastModifiedRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::AttachmentIdToLastModifiedRequest m_request;
};

} // namespace network_message_processor_impl
