#include "network_message_processor/attachments/src/impl/AttachmentSummaryChecksumsRequestHandler.h"

#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

#include <QMap>

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentSummaryChecksumsRequestHandler::AttachmentSummaryChecksumsRequestHandler(
    const AttachmentSummaryChecksumsRequest& request)
    : m_request(request)
{ }

Response* AttachmentSummaryChecksumsRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    AttachmentEngine* const attachments = engine->attachmentEngine();
    QMap<qint64, QByteArray> roomIdToChecksum;
    for (const qint64 roomId : engine->userToRoomRelationEngine()->roomIdsByUserId(userId())) {
        roomIdToChecksum.insert(roomId,
            attachments->attachmentsSummaryChecksum(roomId, m_request.attachmentsPerPage()));
    }
    return new AttachmentSummaryChecksumsResponse(m_request.requestId(), roomIdToChecksum);
}

} // namespace network_message_processor_impl
