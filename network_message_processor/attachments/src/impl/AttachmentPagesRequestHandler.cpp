/*
 * Answers with the page list of a room's attachments. pageListWithinAnswer picks the page size and
 * has the engine compute the pages through the first callback; the second sends the result.
 */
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
    AttachmentEngine* const attachments = server()->engine()->attachmentEngine();
    const qint64 roomId = m_request.roomId();
    // The requested page size is only the starting point: the first callback must use the pageSize
    // it is given, not the one in the request, or enlarging the pages would have no effect. roomId
    // is copied because the computation can outlast this call.
    pageListWithinAnswer(
        m_request.attachmentsPerPage(),
        [this, attachments, roomId](qint64 pageSize, auto ready) {
            attachments->attachmentPages(
                roomId, int(pageSize), this, std::move(ready), [this] { finalizeByClosing(); });
        },
        [this](const EntityPageList& pages) {
            finalize(new AttachmentPagesResponse(m_request.requestId(), m_request.roomId(), pages));
        });
}

} // namespace network_message_processor_impl
