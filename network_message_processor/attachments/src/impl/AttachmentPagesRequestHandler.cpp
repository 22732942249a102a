#include "network_message_processor/attachments/src/impl/AttachmentPagesRequestHandler.h"

#include "client_server_protocol/src/attachment/AttachmentPagesResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentPagesRequestHandler::AttachmentPagesRequestHandler(const AttachmentPagesRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

void AttachmentPagesRequestHandler::startAndDeleteLater()
{
    requestPages(m_request.attachmentsPerPage());
}

void AttachmentPagesRequestHandler::requestPages(qint64 pageSize)
{
    server()->engine()->attachmentEngine()->attachmentPages(m_request.roomId(), int(pageSize), this,
        [this, pageSize](const EntityPageList& pages, qint64 attachmentCount) {
            // Only known once the room is read: a room too large for its pages to fit one
            // answer is cut again with larger ones.
            const qint64 fitting
                = pageSizeWithinAnswer(m_request.attachmentsPerPage(), attachmentCount);
            if (fitting != pageSize) {
                requestPages(fitting);
                return;
            }
            finalize(new AttachmentPagesResponse(m_request.requestId(), m_request.roomId(), pages));
        });
}

} // namespace network_message_processor_impl
