#include "network_message_processor/handshake_login/src/impl/LogoutRequestHandler.h"

#include "server/src/UserSession.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

LogoutRequestHandler::LogoutRequestHandler(const LogoutRequest& request)
    : m_request(request)
{ }

Response* LogoutRequestHandler::handle()
{
    // Deferred, so that the answer emitted right after this call is queued before the session's
    // end closes the connections.
    if (UserSession* userSession = findRequesterSession()) {
        userSession->deleteLater();
    }
    return new LogoutResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
