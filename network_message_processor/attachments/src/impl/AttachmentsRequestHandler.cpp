/*
 * Fetches the records of all requested ids in one engine call and answers with as many of them as
 * fit.
 */
#include "network_message_processor/attachments/src/impl/AttachmentsRequestHandler.h"

#include "client_server_protocol/src/attachment/AttachmentsResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentsRequestHandler::AttachmentsRequestHandler(const AttachmentsRequest& request)
    : m_request(request)
{ }

Response* AttachmentsRequestHandler::handle()
{
    const AttachmentSet attachments
        = server()->engine()->attachmentEngine()->attachmentsByAttachmentIds(
            m_request.attachmentIds());
    // Each record is weighed by its encoded size. What does not fit is left out without an error,
    // just as an id that does not exist is, so the client can only compare the ids it asked for
    // with those it got.
    return new AttachmentsResponse(m_request.requestId(),
        AttachmentSet(takeWithinAnswerSize(attachments.attachments(),
            [](const Attachment& attachment) { return EncodedSize::of(attachment); })));
}

} // namespace network_message_processor_impl
