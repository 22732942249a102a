/*
 * Serves two synchronisation questions about messages: when each message of an id range was last
 * modified, and one checksum per room of the requester. Both handlers hold their connection from
 * construction and start work whose result arrives through a callback. That callback ends the
 * request in finalize with the response, while the engine's other callback ends it in
 * finalizeByClosing. The first handler checks membership itself; the second starts from the
 * requester's own rooms and needs no such check.
 */
#include "network_message_processor/text_messages/src/impl/TextMessageChecksumRequestHandlers.h"

#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "network_message_processor/text_messages/src/impl/TextMessagesWithAttachments.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

TextMessageIdToLastModifiedRequestHandler::TextMessageIdToLastModifiedRequestHandler(
    const TextMessageIdToLastModifiedRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

void TextMessageIdToLastModifiedRequestHandler::startAndDeleteLater()
{
    if (!isRoomMember(server()->engine(), userId(), m_request.roomId())) {
        finalize(new TextMessageIdToLastModifiedResponse(m_request.requestId(), m_request.roomId(),
            m_request.textMessageIdRange(), EntityIdToLastModifiedMap()));
        return;
    }
    // Comes after the membership check, because the empty answer above is complete at once and
    // leaves no read to give up.
    endWhenRequesterGoes();
    TextMessageEngine* const textMessages = server()->engine()->textMessageEngine();
    const qint64 roomId = m_request.roomId();
    const EntityIdRange range = m_request.textMessageIdRange();
    idMapWithinAnswer(
        range,
        [this, textMessages, roomId, range](qint64 limit, auto ready) {
            textMessages->textMessageIdToLastModifiedMapInSteps(
                roomId, range, limit, this, std::move(ready), [this] { finalizeByClosing(); });
        },
        [this](const EntityIdToLastModifiedMap& map, const EntityIdRange& answered) {
            // The response names the range handed back with the map, not the requested one, so
            // that the client can tell which ids the map speaks for.
            finalize(new TextMessageIdToLastModifiedResponse(
                m_request.requestId(), m_request.roomId(), answered, map));
        });
}

TextMessageSummaryChecksumsRequestHandler::TextMessageSummaryChecksumsRequestHandler(
    const TextMessageSummaryChecksumsRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

void TextMessageSummaryChecksumsRequestHandler::startAndDeleteLater()
{
    Engine* const engine = server()->engine();
    const FlatSet<qint64> roomIds = engine->userToRoomRelationEngine()->roomIdsByUserId(userId());
    // Fixed once and captured by the callback, so that the checksums and their order in the answer
    // rest on the same rooms even if memberships change in between.
    const QList<qint64> answeredRoomIds = roomIdsWithinChecksumAnswer(roomIds);
    engine->textMessageEngine()->textMessageSummaryChecksums(
        answeredRoomIds, m_request.textMessagesPerPage(), this,
        [this, answeredRoomIds](const QHash<qint64, QByteArray>& checksums) {
            // A QHash has no order of its own, so the checksums are lined up by the room list
            // first.
            finalize(new TextMessageSummaryChecksumsResponse(
                m_request.requestId(), checksumsInRoomOrder(answeredRoomIds, checksums)));
        },
        [this] { finalizeByClosing(); });
}

} // namespace network_message_processor_impl
