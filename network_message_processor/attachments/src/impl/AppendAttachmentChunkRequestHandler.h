#pragma once

#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"
#include "network_message_processor/src/RequestHandler.h"

namespace client_server_protocol {
class AppendAttachmentChunkResponse;
} // namespace client_server_protocol

namespace network_message_processor_impl {

/// Hands one chunk of an open upload to the file storage and answers with the storage's answer
/// to that chunk, which may come within the hand-over or later. A failed chunk marks the upload
/// failed.
class AppendAttachmentChunkRequestHandler : public RequestHandler
{
public:
    explicit AppendAttachmentChunkRequestHandler(
        const client_server_protocol::AppendAttachmentChunkRequest& request);

    void startAndDeleteLater() override;

    /// Every waiting chunk handler hears every answer of the storage; it takes the first one
    /// for its own request id and attachment id and then stops listening.
    void onAppendAttachmentChunkDone(
        const client_server_protocol::AppendAttachmentChunkResponse& response);

private:
    client_server_protocol::AppendAttachmentChunkRequest m_request;
    QMetaObject::Connection m_storageConnection;
};

} // namespace network_message_processor_impl
