#include "network_message_processor/attachments/src/impl/AttachmentPagesRequestHandler.h"

#include "client_server_protocol/src/attachment/AttachmentPagesResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentPagesRequestHandler::AttachmentPagesRequestHandler(const AttachmentPagesRequest& request)
    : m_request(request)
{ }

Response* AttachmentPagesRequestHandler::handle()
{
    const AttachmentEngine* const attachments = server()->engine()->attachmentEngine();
    const qint64 attachmentCount
        = attachments->attachmentIdToLastModifiedMap(m_request.roomId()).size();
    return new AttachmentPagesResponse(m_request.requestId(), m_request.roomId(),
        EntityPageList(attachments->paginateAttachmentsByRoomId(m_request.roomId(),
            int(pageSizeWithinAnswer(m_request.attachmentsPerPage(), attachmentCount)))));
}

} // namespace network_message_processor_impl
