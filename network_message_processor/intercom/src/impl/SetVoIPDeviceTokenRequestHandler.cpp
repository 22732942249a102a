#include "network_message_processor/intercom/src/impl/SetVoIPDeviceTokenRequestHandler.h"

#include "server/src/UserSession.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetVoIPDeviceTokenRequestHandler::SetVoIPDeviceTokenRequestHandler(
    const SetVoIPDeviceTokenRequest& request)
    : m_request(request)
{ }

Response* SetVoIPDeviceTokenRequestHandler::handle()
{
    // A session that has gone meanwhile has no device to ring any more.
    if (UserSession* session = findRequesterSession()) {
        session->setVoIpDeviceToken(m_request.voIPDeviceToken());
    }
    return new SetVoIPDeviceTokenResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
