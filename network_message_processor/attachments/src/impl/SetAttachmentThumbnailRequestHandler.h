#pragma once

#include "client_server_protocol/src/attachment/thumbnail/SetAttachmentThumbnailRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace network_message_processor_impl {

/// Stores the thumbnail image of an attachment that the requester may upload, and marks the
/// record as having one. Failures are logged; the answer is without error.
class SetAttachmentThumbnailRequestHandler : public RequestHandler
{
public:
    explicit SetAttachmentThumbnailRequestHandler(
        const client_server_protocol::SetAttachmentThumbnailRequest& request);

    client_server_protocol::Response* handle() override;

private:
    client_server_protocol::SetAttachmentThumbnailRequest m_request;
};

} // namespace network_message_processor_impl
