#include "network_message_processor/server_settings/src/impl/ResetServerIdRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/src/UserSessionPool.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

ResetServerIdRequestHandler::ResetServerIdRequestHandler(const ResetServerIdRequest& request)
    : m_request(request)
{ }

Response* ResetServerIdRequestHandler::handle()
{
    server()->engine()->serverPropertyEngine()->resetServerId();
    // Deferred, so that the answer emitted right after this call is queued on the requester's
    // connection before the sessions' ends close the connections.
    for (UserSession* session : server()->userSessionPool()->allUserSessions()) {
        session->deleteLater();
    }
    return new ResetServerIdResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
