/*
 * Picks the requester's rooms, cuts them to what one answer carries and lets the attachment engine
 * compute their summary checksums. The answer is built in a callback, so the handler and its copy
 * of the request may still be in use after the start method has returned.
 */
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
    // Cut before the engine is asked, so that no checksum is requested for a room that the answer
    // would leave out. The callback captures the same list to put its result in room order.
    const QList<qint64> answeredRoomIds = roomIdsWithinChecksumAnswer(roomIds);
    engine->attachmentEngine()->attachmentsSummaryChecksums(
        answeredRoomIds, m_request.attachmentsPerPage(), this,
        [this, answeredRoomIds](const QHash<qint64, QByteArray>& checksums) {
            finalize(new AttachmentSummaryChecksumsResponse(
                m_request.requestId(), checksumsInRoomOrder(answeredRoomIds, checksums)));
        },
        [this] { finalizeByClosing(); });
}

} // namespace network_message_processor_impl
