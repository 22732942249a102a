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
    requestPages(m_request.textMessagesPerPage());
}

void TextMessagePagesRequestHandler::requestPages(qint64 pageSize)
{
    server()->engine()->textMessageEngine()->textMessagePages(m_request.roomId(), int(pageSize),
        this, [this, pageSize](const EntityPageList& pages, qint64 entityCount) {
            // Only known once the room is read: a room too large for its pages to fit one
            // answer is cut again with larger ones.
            const qint64 fitting
                = pageSizeWithinAnswer(m_request.textMessagesPerPage(), entityCount);
            if (fitting != pageSize) {
                requestPages(fitting);
                return;
            }
            finalize(
                new TextMessagePagesResponse(m_request.requestId(), m_request.roomId(), pages));
        });
}

} // namespace network_message_processor_impl
