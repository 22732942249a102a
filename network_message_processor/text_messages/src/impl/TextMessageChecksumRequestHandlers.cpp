#include "network_message_processor/text_messages/src/impl/TextMessageChecksumRequestHandlers.h"

#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/src/EntityIdRange.h"
#include "model/src/EntityIdToLastModifiedMap.h"
#include "network_message_processor/text_messages/src/impl/AnswerSizeBudget.h"
#include "serialization/src/FlatSet.h"
#include "server/src/OrlimoServer.h"

#include <QMap>

namespace network_message_processor_impl {

using namespace client_server_protocol;

TextMessageIdToLastModifiedRequestHandler::TextMessageIdToLastModifiedRequestHandler(
    const TextMessageIdToLastModifiedRequest& request)
    : m_request(request)
{ }

void TextMessageIdToLastModifiedRequestHandler::cropToAnswerSize(
    EntityIdToLastModifiedMap* map, EntityIdRange* range)
{
    if (map->size() <= AnswerSizeLimits::MaxIdToLastModifiedEntries) {
        return;
    }
    QMap<qint64, qint64> kept;
    auto it = map->cbegin();
    for (qint64 i = 0; i < AnswerSizeLimits::MaxIdToLastModifiedEntries; ++i, ++it) {
        kept.insert(kept.cend(), it.key(), it.value());
    }
    *range = EntityIdRange(range->minEntityId(), kept.lastKey());
    *map = EntityIdToLastModifiedMap(kept);
}

Response* TextMessageIdToLastModifiedRequestHandler::handle()
{
    EntityIdRange range = m_request.textMessageIdRange();
    EntityIdToLastModifiedMap map;
    if (isRoomMember(server()->engine(), userId(), m_request.roomId())) {
        map = server()->engine()->textMessageEngine()->textMessageIdToLastModifiedMap(
            m_request.roomId(), range);
        cropToAnswerSize(&map, &range);
    }
    return new TextMessageIdToLastModifiedResponse(
        m_request.requestId(), m_request.roomId(), range, map);
}

TextMessageSummaryChecksumsRequestHandler::TextMessageSummaryChecksumsRequestHandler(
    const TextMessageSummaryChecksumsRequest& request)
    : m_request(request)
{ }

Response* TextMessageSummaryChecksumsRequestHandler::handle()
{
    Engine* const engine = server()->engine();
    QMap<qint64, QByteArray> checksums;
    const FlatSet<qint64> roomIds = engine->userToRoomRelationEngine()->roomIdsByUserId(userId());
    for (const qint64 roomId : roomIds.list()) {
        checksums.insert(checksums.cend(), roomId,
            engine->textMessageEngine()->textMessageSummaryChecksum(
                roomId, m_request.textMessagesPerPage()));
    }
    return new TextMessageSummaryChecksumsResponse(m_request.requestId(), checksums);
}

} // namespace network_message_processor_impl
