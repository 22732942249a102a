#include "network_message_processor/attachments/src/impl/AttachmentPagesRequestHandler.h"

#include "client_server_protocol/src/attachment/AttachmentPagesResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentPagesRequestHandler::AttachmentPagesRequestHandler(const AttachmentPagesRequest& request)
    : m_request(request)
{ }

Response* AttachmentPagesRequestHandler::handle()
{
    return new AttachmentPagesResponse(m_request.requestId(), m_request.roomId(),
        EntityPageList(server()->engine()->attachmentEngine()->paginateAttachmentsByRoomId(
            m_request.roomId(), m_request.attachmentsPerPage())));
}

} // namespace network_message_processor_impl
