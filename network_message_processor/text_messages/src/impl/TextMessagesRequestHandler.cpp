/*
 * Answers a request for messages by their ids in one direct engine call, which is given the
 * requester's id next to the wanted ids, so that the selection by room is made there and not in
 * the handler.
 */
#include "network_message_processor/text_messages/src/impl/TextMessagesRequestHandler.h"

#include "client_server_protocol/src/text_message/sync/TextMessagesResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

TextMessagesRequestHandler::TextMessagesRequestHandler(const TextMessagesRequest& request)
    : m_request(request)
{ }

void TextMessagesRequestHandler::startAndDeleteLater()
{
    finalize(new TextMessagesResponse(m_request.requestId(),
        server()->engine()->textMessageEngine()->textMessagesByTextMessageIdsAndUserId(
            m_request.textMessageIds(), userId())));
}

} // namespace network_message_processor_impl
