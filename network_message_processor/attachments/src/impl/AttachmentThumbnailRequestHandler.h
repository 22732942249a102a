/*
 * Declares a handler that answers within one synchronous call, from its own copy of the request.
 */
#pragma once

#include "client_server_protocol/src/attachment/thumbnail/AttachmentThumbnailRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// The stored thumbnail image of an attachment.
class AttachmentThumbnailRequestHandler : public RequestHandler
{
public:
    explicit AttachmentThumbnailRequestHandler(
        const client_server_protocol::AttachmentThumbnailRequest& request);

    client_server_protocol::Response* handle() override;

private:
    // Held by value, so the handler does not depend on how long the caller's request lives.
    client_server_protocol::AttachmentThumbnailRequest m_request;
};

} // namespace network_message_processor_impl
