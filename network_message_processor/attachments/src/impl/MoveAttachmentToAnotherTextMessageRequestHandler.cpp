/*
 * Passes both ids to the attachment engine in a single call and takes no result from it. The
 * answer therefore confirms that the request was handled, not that the attachment moved; whoever
 * needs to know has to read the attachment's record.
 */
#include "network_message_processor/attachments/src/impl/MoveAttachmentToAnotherTextMessageRequestHandler.h"

#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

MoveAttachmentToAnotherTextMessageRequestHandler::MoveAttachmentToAnotherTextMessageRequestHandler(
    const MoveAttachmentToAnotherTextMessageRequest& request)
    : m_request(request)
{ }

Response* MoveAttachmentToAnotherTextMessageRequestHandler::handle()
{
    server()->engine()->attachmentEngine()->moveAttachmentToAnotherTextMessage(
        m_request.attachmentIdToBeMoved(), m_request.textMessageIdToMoveInto());
    return new MoveAttachmentToAnotherTextMessageResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
