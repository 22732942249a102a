/*
 * Answers a request for a piece of an attachment file by giving the request to the file storage
 * and wrapping its result in a response.
 */
#include "network_message_processor/attachments/src/impl/AttachmentChunkRequestHandler.h"

#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "client_server_protocol/src/attachment/download/AttachmentChunkResponse.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentChunkRequestHandler::AttachmentChunkRequestHandler(const AttachmentChunkRequest& request)
    : m_request(request)
{ }

Response* AttachmentChunkRequestHandler::handle()
{
    // The storage's result is ready when the call returns, so no signal is awaited here.
    return new AttachmentChunkResponse(
        AttachmentFileStorage::instance(server())->attachmentChunk(m_request));
}

} // namespace network_message_processor_impl
