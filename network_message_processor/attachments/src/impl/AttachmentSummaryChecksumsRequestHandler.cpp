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
{
    setHoldsConnection();
}

void AttachmentSummaryChecksumsRequestHandler::startAndDeleteLater()
{
    Engine* const engine = server()->engine();
    const FlatSet<qint64> roomIds = engine->userToRoomRelationEngine()->roomIdsByUserId(userId());
    // Every checksum is 20 bytes, so which rooms fit the answer is known before any is computed:
    // no room beyond them is read.
    const QByteArray sized(20, '\0');
    const QList<qint64> answeredRoomIds
        = idToBytesWithinAnswerSize(roomIds, [&sized](qint64) { return sized; }).keys();
    engine->attachmentEngine()->attachmentsSummaryChecksums(answeredRoomIds,
        m_request.attachmentsPerPage(), this,
        [this, answeredRoomIds](const QHash<qint64, QByteArray>& checksums) {
            QMap<qint64, QByteArray> map;
            for (const qint64 roomId : answeredRoomIds)
                map.insert(map.cend(), roomId, checksums.value(roomId));
            finalize(new AttachmentSummaryChecksumsResponse(m_request.requestId(), map));
        });
}

} // namespace network_message_processor_impl
