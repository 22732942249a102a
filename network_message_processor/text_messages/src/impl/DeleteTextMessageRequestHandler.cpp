/*
 * Passes the requested id to the engine's delete and then answers with an empty error, without
 * looking at any outcome, so a repeated delete is answered just like the first one.
 */
#include "network_message_processor/text_messages/src/impl/DeleteTextMessageRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

DeleteTextMessageRequestHandler::DeleteTextMessageRequestHandler(
    const DeleteTextMessageRequest& request)
    : m_request(request)
{ }

Response* DeleteTextMessageRequestHandler::handle()
{
    server()->engine()->textMessageEngine()->deleteTextMessageByTextMessageId(
        m_request.textMessageId());
    return new DeleteTextMessageResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
