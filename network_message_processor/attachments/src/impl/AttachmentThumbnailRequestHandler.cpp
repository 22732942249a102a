/*
 * Reads the thumbnail from the file storage and wraps it in a response. The attachment's record is
 * not looked up, so a failed read is the one source of an error here.
 */
#include "network_message_processor/attachments/src/impl/AttachmentThumbnailRequestHandler.h"

#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "client_server_protocol/src/attachment/thumbnail/AttachmentThumbnailResponse.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentThumbnailRequestHandler::AttachmentThumbnailRequestHandler(
    const AttachmentThumbnailRequest& request)
    : m_request(request)
{ }

Response* AttachmentThumbnailRequestHandler::handle()
{
    QByteArray imageData;
    if (!AttachmentFileStorage::instance(server())->attachmentThumbnail(
            m_request.attachmentId(), &imageData)) {
        // The failure names the attachment id too, so that the client can match it to its
        // attachment; the image data is then empty.
        return new AttachmentThumbnailResponse(m_request.requestId(),
            ResponseError(QStringLiteral("Cannot read attachment thumbnail")),
            m_request.attachmentId(), QByteArray());
    }
    return new AttachmentThumbnailResponse(
        m_request.requestId(), ResponseError(), m_request.attachmentId(), imageData);
}

} // namespace network_message_processor_impl
