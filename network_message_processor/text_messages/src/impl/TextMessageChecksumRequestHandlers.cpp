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
{ }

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
    const TextMessageEngine* const textMessages = engine->textMessageEngine();
    const int pageSize = m_request.textMessagesPerPage();
    return new TextMessageSummaryChecksumsResponse(m_request.requestId(),
        idToBytesWithinAnswerSize(engine->userToRoomRelationEngine()->roomIdsByUserId(userId()),
            [textMessages, pageSize](qint64 roomId) {
                return textMessages->textMessageSummaryChecksum(roomId, pageSize);
            }));
}

} // namespace network_message_processor_impl
