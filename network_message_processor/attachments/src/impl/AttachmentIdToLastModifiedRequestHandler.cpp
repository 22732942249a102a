#include "network_message_processor/attachments/src/impl/AttachmentIdToLastModifiedRequestHandler.h"

#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentIdToLastModifiedRequestHandler::AttachmentIdToLastModifiedRequestHandler(
    const AttachmentIdToLastModifiedRequest& request)
    : m_request(request)
{ }

Response* AttachmentIdToLastModifiedRequestHandler::handle()
{
    return new AttachmentIdToLastModifiedResponse(m_request.requestId(), m_request.roomId(),
        m_request.attachmentIdRange(),
        server()->engine()->attachmentEngine()->attachmentIdToLastModifiedMap(
            m_request.roomId(), m_request.attachmentIdRange()));
}

} // namespace network_message_processor_impl
