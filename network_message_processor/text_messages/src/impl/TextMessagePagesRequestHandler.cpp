/*
 * Answers with the list of pages that a room's messages fall into, or at once with an empty list
 * when the requester is not a member. For a member, pageListWithinAnswer hands a page size to the
 * engine call and passes the finished list on to finalize; the engine's other callback closes
 * instead.
 */
#include "network_message_processor/text_messages/src/impl/TextMessagePagesRequestHandler.h"

#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "network_message_processor/text_messages/src/impl/TextMessagesWithAttachments.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

TextMessagePagesRequestHandler::TextMessagePagesRequestHandler(
    const TextMessagePagesRequest& request)
    : m_request(request)
{
    setHoldsConnection();
}

void TextMessagePagesRequestHandler::startAndDeleteLater()
{
    if (!isRoomMember(server()->engine(), userId(), m_request.roomId())) {
        finalize(new TextMessagePagesResponse(
            m_request.requestId(), m_request.roomId(), EntityPageList()));
        return;
    }
    TextMessageEngine* const textMessages = server()->engine()->textMessageEngine();
    const qint64 roomId = m_request.roomId();
    pageListWithinAnswer(
        m_request.textMessagesPerPage(),
        [this, textMessages, roomId](qint64 pageSize, auto ready) {
            // The page size is the one the helper hands in, not the request's own. The engine
            // takes an int, so the 64-bit value has to fit 32 bits here.
            textMessages->textMessagePages(
                roomId, int(pageSize), this, std::move(ready), [this] { finalizeByClosing(); });
        },
        [this](const EntityPageList& pages) {
            finalize(
                new TextMessagePagesResponse(m_request.requestId(), m_request.roomId(), pages));
        });
}

} // namespace network_message_processor_impl
