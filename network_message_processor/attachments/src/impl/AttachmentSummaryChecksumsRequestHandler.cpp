#include "network_message_processor/attachments/src/impl/AttachmentSummaryChecksumsRequestHandler.h"

#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentSummaryChecksumsRequestHandler::AttachmentSummaryChecksumsRequestHandler(
    const AttachmentSummaryChecksumsRequest& request)
    : m_request(request)
{ }

Response* AttachmentSummaryChecksumsRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    const AttachmentEngine* const attachments = engine->attachmentEngine();
    const int pageSize = m_request.attachmentsPerPage();
    return new AttachmentSummaryChecksumsResponse(m_request.requestId(),
        idToBytesWithinAnswerSize(engine->userToRoomRelationEngine()->roomIdsByUserId(userId()),
            [attachments, pageSize](qint64 roomId) {
                return attachments->attachmentsSummaryChecksum(roomId, pageSize);
            }));
}

} // namespace network_message_processor_impl
